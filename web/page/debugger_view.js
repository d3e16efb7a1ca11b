// The debugger tab: starts a session on the last assembled .coe file, sends it the keys S, P,
// I, H and X (buttons, or the keys themselves while the tab has the focus) and the replies typed
// at the INPUT prompt, shows its transcript and, beside it, the last step it displayed.
// Continuous execution runs in slices of about 15 ms, each followed by a pause for the browser,
// so the tab keeps painting and taking keys, and S or X is seen at the first step after it.

import { DebugSession, Status } from "./debugger.js";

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
// The session's state as the transcript's data-state tells it to a script or a test.
const STATE_NAMES = ["key", "reply", "running", "ended"];

// The step display: headline, two register lines, flags (debugger/session/step_display.cpp).
const stepDisplay =
  /ADDRESS = (\S\S) {4}INSTRUCTION = (\S{4}) {4}([^\n]*)\n\n(s0=[^\n]*)\n(s8=[^\n]*)\n\nCARRY = (\S) {2}ZERO = (\S) {2}INTERRUPT_ENABLED = (\S)\n/g;

function lastStepDisplay(text) {
  let last = null;
  for (const match of text.matchAll(stepDisplay)) last = match;
  return last;
}

export function createDebuggerView($) {
  const transcript = $("debug-transcript");
  const keyButtons = [...document.querySelectorAll("#panel-debugger [data-key]")];
  let session = null;
  let program = null;
  let text = "";
  let decoder = new TextDecoder();
  let run = null; // { started, steps } of the continuous run under way
  let unshown = ""; // console text taken but not yet in the transcript
  let painted = 0; // when the transcript last got text

  function setStatus(message) {
    $("debug-status").textContent = message;
  }

  function showMachine(display) {
    if (!display) return;
    const [, address, instruction, instructionText, low, high, carry, zero, interrupt] = display;
    $("shown-address").textContent = address;
    $("shown-instruction").textContent = instruction;
    $("shown-text").textContent = instructionText;
    const values = [...`${low}  ${high}`.matchAll(/s(\S)=(\S\S)/g)];
    $("shown-registers").replaceChildren(
      ...values.slice(0, 8).map((low8, i) => {
        const row = document.createElement("tr");
        for (const [, register, value] of [low8, values[i + 8]]) {
          row.append(Object.assign(document.createElement("th"), { scope: "row", textContent: `s${register}` }));
          row.append(Object.assign(document.createElement("td"), { textContent: value }));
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
        row.append(Object.assign(document.createElement("th"), { scope: "row", textContent: flag, colSpan: 3 }));
        row.append(Object.assign(document.createElement("td"), { textContent: value }));
        return row;
      }),
    );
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
    $("reply-form").hidden = session.status !== Status.awaitingReply;
    if (session.status === Status.awaitingReply) $("reply").focus();
    if (ended) {
      setStatus(`nuvradbg ${program.name}: ended, exit status ${session.exitStatus()}.`);
    } else if (session.status === Status.awaitingKey) {
      setStatus("Waiting for a key: S, P, I, H or X.");
    } else if (session.status === Status.awaitingReply) {
      setStatus("Waiting for the value the program reads from the port.");
    }
  }

  function endRun() {
    takeOutput();
    if (!run) return;
    const seconds = (performance.now() - run.started) / 1000;
    const steps = session.steps() - run.steps;
    run = null;
    transcript.dataset.stepsPerSecond = String(steps / seconds);
    describe();
    $("debug-status").textContent +=
      ` The run took ${steps.toLocaleString("en")} steps in ${seconds.toFixed(2)} s ` +
      `(${(steps / seconds).toExponential(2)} steps/s).`;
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
      setStatus("Running. S or X stops it.");
      afterPause(slice);
    }
  }

  function start() {
    if (!program) return;
    session = new DebugSession(program.module, program.name, program.coe);
    text = "";
    unshown = "";
    decoder = new TextDecoder();
    run = null;
    transcript.replaceChildren();
    // The keys go to the transcript; the port field takes the focus while the prompt is open.
    transcript.focus();
    afterInput();
  }

  function press(key) {
    if (!session || session.status === Status.ended) return;
    session.type(key);
    afterInput();
  }

  $("debug-start").addEventListener("click", start);
  for (const button of keyButtons) button.addEventListener("click", () => press(button.dataset.key));
  $("panel-debugger").addEventListener("keydown", (event) => {
    if (event.target === $("reply") || event.ctrlKey || event.altKey || event.metaKey) return;
    if (!KEYS.has(event.key.toUpperCase())) return;
    event.preventDefault();
    press(event.key);
  });
  $("reply-form").addEventListener("submit", (event) => {
    event.preventDefault();
    if (session?.status !== Status.awaitingReply) return;
    session.reply($("reply").value);
    $("reply").value = "";
    afterInput();
    if (session.status !== Status.awaitingReply) transcript.focus();
  });

  return {
    // The program the Debug button runs: the .coe of the last run that wrote one, under its name.
    setProgram(module, name, coe) {
      program = coe ? { module, name, coe } : null;
      $("debug-start").disabled = !program;
      $("debug-start").textContent = program ? `Debug ${name}.coe` : "Debug";
    },
  };
}
