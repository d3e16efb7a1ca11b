// The debugger tab: starts a session on the last assembled .coe file, sends it the keys S, P,
// I, H and X (buttons, or the keys themselves while the tab has the focus) and the replies typed
// at the INPUT prompt, shows its transcript and, beside it, the last step it displayed, whose
// registers and flags can be edited, and the call stack. Step over and Step out (O and U) and
// the editor's breakpoints come from the source; the line of the next step is highlighted there.
// Continuous execution runs in slices of about 15 ms, each followed by a pause for the browser,
// so the tab keeps painting and taking keys, and S or X is seen at the first step after it.

import { DebugSession, Motion, Status } from "./debugger.js";

const SLICE_MILLISECONDS = 15;
// While a run goes on, its dots reach the transcript ten times a second, as a terminal shows
// them: laying out a growing line at every slice would cost the run half its speed.
const PAINT_MILLISECONDS = 100;

// The next slice as a task of its own, at once: the browser handles input and paints between
// two tasks, and unlike a timer's, a message's task is not held back by nesting.
const slices = new MessageChannel();
function afterPause(callback) {
  slices.port1.onmessage = () => callback();
  slices.port2.postMessage(null);
}
const STEPS_PER_CALL = 100000;
const KEYS = new Set(["S", "P", "I", "H", "X"]);
const MOTION_KEYS = { O: Motion.stepOver, U: Motion.stepOut };
// The session's state as the transcript's data-state tells it to a script or a test.
const STATE_NAMES = ["key", "reply", "running", "ended"];

// The step display: headline, two register lines, flags (debugger/session/step_display.cpp).
const stepDisplay =
  /ADDRESS = (\S\S) {4}INSTRUCTION = (\S{4}) {4}([^\n]*)\n\n(s0=[^\n]*)\n(s8=[^\n]*)\n\nCARRY = (\S) {2}ZERO = (\S) {2}INTERRUPT_ENABLED = (\S)\n/g;

// An edit's line: "*** s3 set to 1F ***".
const editLine = /\n\*\*\* (s[0-9A-F]|CARRY|ZERO|INTERRUPT_ENABLED) set to (\S+) \*\*\*\n/g;

// The last step display, and the edits made to its state since.
function lastStepDisplay(text) {
  let last = null;
  for (const match of text.matchAll(stepDisplay)) last = match;
  if (!last) return null;
  const edits = new Map();
  for (const [, name, value] of text.slice(last.index).matchAll(editLine)) edits.set(name, value);
  return { display: last, edits };
}

// A rate as a reader says it: "108 million", "2.45 million", "950,000".
export function plainRate(perSecond) {
  if (perSecond >= 1e6) return `${Number((perSecond / 1e6).toPrecision(3)).toLocaleString("en")} million`;
  return Math.round(perSecond).toLocaleString("en");
}

const FLAGS = ["CARRY", "ZERO", "INTERRUPT_ENABLED"];
const encoder = new TextEncoder();

// `editor` (editor.js) holds the breakpoints and shows the next step's line; `beforeStart` runs
// when Debug is pressed, before the session starts (the page assembles a changed source there).
export function createDebuggerView($, editor, { beforeStart = () => {} } = {}) {
  const transcript = $("debug-transcript");
  const keyButtons = [...document.querySelectorAll("#panel-debugger [data-key], #panel-debugger [data-motion]")];
  let session = null;
  let program = null;
  let text = "";
  let decoder = new TextDecoder();
  let run = null; // { started, steps } of the continuous run under way
  let unshown = ""; // console text taken but not yet in the transcript
  let painted = 0; // when the transcript last got text
  let lineOfAddress = []; // the source line of each address, null where none
  let stale = false; // the editor's text is no longer the session's source
  let assembleFirst = false; // the editor's text is no longer the last assembled one
  let sessionText = "";

  function setStatus(message) {
    $("debug-status").textContent = message;
  }

  // A cell of the table that the user may change while a step awaits its key.
  function editableCell(name, value) {
    return Object.assign(document.createElement("td"), {
      textContent: value,
      className: "editable",
      spellcheck: false,
      title: `Change ${name} for the next step`,
      ariaLabel: name,
    });
  }

  function showMachine(shown) {
    if (!shown) return;
    const { display, edits } = shown;
    const [, address, instruction, instructionText, low, high, carry, zero, interrupt] = display;
    $("shown-address").textContent = address;
    $("shown-instruction").textContent = instruction;
    $("shown-text").textContent = instructionText;
    const values = [...`${low}  ${high}`.matchAll(/s(\S)=(\S\S)/g)];
    // Four rows of four registers, so the table stays low below the transcript.
    $("shown-registers").replaceChildren(
      ...[0, 4, 8, 12].map((first) => {
        const row = document.createElement("tr");
        for (const [, register, value] of values.slice(first, first + 4)) {
          const name = `s${register}`;
          row.append(Object.assign(document.createElement("th"), { scope: "row", textContent: name }));
          const cell = editableCell(name, edits.get(name) ?? value);
          cell.dataset.name = name;
          row.append(cell);
        }
        return row;
      }),
    );
    $("shown-flags").replaceChildren(
      ...[
        ["CARRY", carry],
        ["ZERO", zero],
        ["INTERRUPT_ENABLED", interrupt],
      ].map(([flag, value]) => {
        const row = document.createElement("tr");
        row.append(Object.assign(document.createElement("th"), { scope: "row", textContent: flag, colSpan: 5 }));
        const cell = editableCell(flag, edits.get(flag) ?? value);
        cell.dataset.name = flag;
        row.append(cell);
        return row;
      }),
    );
    allowEdits();
  }

  // The table's values can be changed while a step awaits its key.
  function allowEdits() {
    const editable = session?.status === Status.awaitingKey;
    for (const cell of document.querySelectorAll("#machine td[data-name]")) {
      if (editable) {
        cell.contentEditable = "plaintext-only";
        cell.tabIndex = 0;
      } else {
        cell.removeAttribute("contenteditable");
        cell.removeAttribute("tabindex");
      }
      cell.dataset.value = cell.textContent;
    }
  }

  function commitEdit(cell) {
    const value = cell.textContent.trim();
    if (value === cell.dataset.value || !session) return;
    const { name } = cell.dataset;
    if (session.status === Status.awaitingKey && session.edit(name, value)) {
      takeOutput();
      return;
    }
    cell.textContent = cell.dataset.value;
    setStatus(FLAGS.includes(name) ? `${name} takes 0 or 1.` : `${name} takes two hex digits.`);
  }

  // Where the program stands: the next step's line in the editor and the call stack.
  function showPlace() {
    const waiting = session && (session.status === Status.awaitingKey || session.status === Status.awaitingReply);
    const { depth, frames } = waiting ? session.view() : { depth: 0, frames: [] };
    editor.showCurrentLine(stale || frames.length === 0 ? null : frames[0].line);
    const list = $("call-stack");
    list.dataset.depth = String(depth);
    list.replaceChildren(
      ...frames.map((frame) => {
        const item = document.createElement("li");
        item.dataset.kind = frame.kind;
        const address = frame.kind === "lost" ? "" : frame.address.toString(16).toUpperCase().padStart(2, "0");
        const label = [frame.name, address, frame.line === null ? "" : `line ${frame.line}`].filter(Boolean).join("  ");
        if (frame.line === null || stale) {
          item.textContent = label;
        } else {
          const button = Object.assign(document.createElement("button"), { type: "button", textContent: label });
          button.addEventListener("click", () => editor.goToLine(frame.line));
          item.append(button);
        }
        return item;
      }),
    );
  }

  // The addresses of the editor's breakpoints: a line's first address, or that of the next line
  // below that has one.
  function breakpointAddresses() {
    const firstAddress = new Map();
    lineOfAddress.forEach((line, address) => {
      if (line !== null && !firstAddress.has(line)) firstAddress.set(line, address);
    });
    const linesWithCode = [...firstAddress.keys()].sort((a, b) => a - b);
    const addresses = [];
    for (const line of editor.breakpointLines()) {
      const at = linesWithCode.find((candidate) => candidate >= line);
      if (at !== undefined) addresses.push(firstAddress.get(at));
    }
    return addresses;
  }

  function sendBreakpoints() {
    if (!session || session.status === Status.ended || stale) return;
    session.setBreakpoints(breakpointAddresses());
    takeOutput();
  }

  // The console text the session produced, at the end of the transcript unless `when` is
  // "later" and it got text only a moment ago; the table follows the last step shown.
  function takeOutput(when = "now") {
    const bytes = session.output();
    if (bytes.length > 0) {
      const chunk = decoder.decode(bytes, { stream: true });
      const searchFrom = Math.max(0, text.length - 1024);
      text += chunk;
      unshown += chunk;
      if (chunk.includes("\n")) showMachine(lastStepDisplay(text.slice(searchFrom)));
    }
    if (unshown === "" || (when === "later" && performance.now() - painted < PAINT_MILLISECONDS)) return;
    transcript.append(unshown);
    unshown = "";
    painted = performance.now();
    transcript.scrollTop = transcript.scrollHeight;
  }

  function describe() {
    transcript.dataset.state = STATE_NAMES[session.status];
    const ended = session.status === Status.ended;
    for (const button of keyButtons) button.disabled = ended;
    allowEdits();
    if (session.status !== Status.running) showPlace();
    $("reply-form").hidden = session.status !== Status.awaitingReply;
    if (session.status === Status.awaitingReply) $("reply").focus();
    if (ended) {
      setStatus(`nuvradbg ${program.name}: ended, exit status ${session.exitStatus()}.`);
    } else if (session.status === Status.awaitingKey) {
      setStatus("Waiting for a key: S, P, I, H or X (O step over, U step out).");
    } else if (session.status === Status.awaitingReply) {
      setStatus("Waiting for the value the program reads from the port.");
    }
  }

  function endRun() {
    takeOutput();
    if (!run) return;
    const seconds = Math.max((performance.now() - run.started) / 1000, 1e-3);
    const steps = session.steps() - run.steps;
    run = null;
    transcript.dataset.stepsPerSecond = String(steps / seconds);
    describe();
    $("debug-status").textContent +=
      ` The run took ${steps.toLocaleString("en")} steps in ${seconds.toFixed(2)} s ` +
      `(${plainRate(steps / seconds)} steps/s).`;
  }

  // One slice of continuous execution, then a pause for the browser before the next.
  function slice() {
    if (session.status !== Status.running) return endRun();
    const until = performance.now() + SLICE_MILLISECONDS;
    do {
      session.proceed(STEPS_PER_CALL);
    } while (session.status === Status.running && performance.now() < until);
    takeOutput("later");
    if (session.status !== Status.running) return endRun();
    setStatus(`Running: ${(session.steps() - run.steps).toLocaleString("en")} steps. S or X stops it.`);
    afterPause(slice);
  }

  function afterInput() {
    takeOutput();
    describe();
    if (session.status === Status.running && !run) {
      run = { started: performance.now(), steps: session.steps() };
      editor.showCurrentLine(null);
      setStatus("Running. S or X stops it.");
      afterPause(slice);
    }
  }

  function start() {
    beforeStart();
    if (!program) return;
    session = new DebugSession(program.module, program.name, program.coe, program.source, program.listing);
    sessionText = program.sourceText;
    stale = false;
    $("panel-debugger").classList.remove("stale");
    $("debug-stale").hidden = true;
    text = "";
    unshown = "";
    decoder = new TextDecoder();
    run = null;
    transcript.replaceChildren();
    lineOfAddress = session.lines();
    sendBreakpoints();
    // The keys go to the transcript; the port field takes the focus while the prompt is open.
    transcript.focus();
    afterInput();
  }

  function press(key) {
    if (!session || session.status === Status.ended) return;
    session.type(key);
    afterInput();
  }

  function moveBy(motion) {
    if (session?.status !== Status.awaitingKey) return;
    session.move(motion);
    afterInput();
  }

  $("debug-start").addEventListener("click", start);
  for (const button of keyButtons) {
    button.addEventListener("click", () =>
      button.dataset.motion ? moveBy(MOTION_KEYS[button.dataset.motion]) : press(button.dataset.key),
    );
  }
  $("panel-debugger").addEventListener("keydown", (event) => {
    if (event.target === $("reply") || event.target.isContentEditable) return;
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    const key = event.key.toUpperCase();
    if (key in MOTION_KEYS) {
      event.preventDefault();
      moveBy(MOTION_KEYS[key]);
      return;
    }
    if (!KEYS.has(key)) return;
    event.preventDefault();
    press(event.key);
  });
  $("machine").addEventListener("keydown", (event) => {
    const cell = event.target.closest("td[data-name]");
    if (!cell) return;
    if (event.key === "Enter") {
      event.preventDefault();
      cell.blur();
    } else if (event.key === "Escape") {
      cell.textContent = cell.dataset.value;
      cell.blur();
    }
  });
  $("machine").addEventListener("focusout", (event) => {
    const cell = event.target.closest?.("td[data-name]");
    if (cell) commitEdit(cell);
  });
  $("reply-form").addEventListener("submit", (event) => {
    event.preventDefault();
    if (session?.status !== Status.awaitingReply) return;
    session.reply($("reply").value);
    $("reply").value = "";
    afterInput();
    if (session.status !== Status.awaitingReply) transcript.focus();
  });

  function enableDebug() {
    $("debug-start").disabled = !program && !assembleFirst;
  }

  return {
    // The program the Debug button runs: the .coe of the last run that wrote one, under its name,
    // with the source (text) and the listing (bytes) it came from.
    setProgram(module, name, coe, sourceText, listing) {
      program = coe ? { module, name, coe, sourceText, source: encoder.encode(sourceText), listing } : null;
      $("debug-start").textContent = program ? `Debug ${name}.coe` : "Debug";
      enableDebug();
    },
    // The editor's breakpoints changed.
    breakpointsChanged: sendBreakpoints,
    // The editor's text now; `outputsStale`: it differs from the last assembled one, so Debug
    // assembles first. A session whose source it differs from is marked stale: its lines no
    // longer hold.
    sourceChanged(text, outputsStale) {
      assembleFirst = outputsStale;
      stale = session !== null && text !== sessionText;
      $("panel-debugger").classList.toggle("stale", stale);
      $("debug-stale").hidden = !stale;
      enableDebug();
      if (session) showPlace();
    },
  };
}
