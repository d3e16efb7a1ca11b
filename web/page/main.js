// The page: the editor, the assembler runs and their results, the examples and the link. An
// edit after a run marks its results stale; an example replaces edits only when asked to.

import examples from "nuvra:examples";

import { assemble } from "./assembler.js";
import { createDebuggerView } from "./debugger_view.js";
import { createEditor } from "./editor.js";
import { fragmentFor, LARGEST_SHARED_SOURCE, readFragment } from "./share.js";
import { loadModule } from "./wasm.js";

const $ = (id) => document.getElementById(id);
const encoder = new TextEncoder();
const decoder = new TextDecoder();

let module = null;
let fileUrls = [];
let shareTimer = 0;
let assembledText = null; // the source of the last run
let loadedText = ""; // the text an example or a link put into the editor

const editor = createEditor($("editor"), {
  text: examples.find((e) => e.name === "demo")?.text ?? "",
  onRun: runAssembler,
  onChange: sourceChanged,
  onBreakpoints: () => debuggerView.breakpointsChanged(),
});
loadedText = editor.text();
const debuggerView = createDebuggerView($, editor, {
  beforeStart: () => {
    if (editor.text() !== assembledText) runAssembler();
  },
});

// The results of the last run no longer show the editor's text once it changed.
function sourceChanged() {
  scheduleShare();
  const text = editor.text();
  const stale = assembledText !== null && text !== assembledText;
  document.querySelector(".results").classList.toggle("stale", stale);
  $("results-stale").hidden = !stale;
  debuggerView.sourceChanged(text, stale);
}

function setText(text) {
  editor.setText(text);
  loadedText = text;
}

function setStatus(text, failed = false) {
  $("status").textContent = text;
  $("status").classList.toggle("failed", failed);
}

function showFiles(files) {
  fileUrls.forEach((url) => URL.revokeObjectURL(url));
  fileUrls = files.map((file) => URL.createObjectURL(new Blob([file.bytes], { type: "application/octet-stream" })));
  $("files").replaceChildren(
    ...files.map((file, i) => {
      const link = document.createElement("a");
      link.href = fileUrls[i];
      link.download = file.name;
      link.textContent = file.name;
      const item = document.createElement("li");
      item.append(link);
      return item;
    }),
  );
  if (files.length === 0) $("files").replaceChildren(Object.assign(document.createElement("li"), { textContent: "none" }));
}

function showMessages(diagnostics) {
  $("messages").replaceChildren(
    ...diagnostics.map((diagnostic) => {
      const item = document.createElement("li");
      const button = document.createElement("button");
      button.type = "button";
      button.className = diagnostic.severity;
      button.textContent = diagnostic.text;
      if (diagnostic.line !== null) button.addEventListener("click", () => editor.goToLine(diagnostic.line));
      else button.disabled = true;
      item.append(button);
      return item;
    }),
  );
}

function runAssembler() {
  if (!module) return;
  const tail = $("tail").value;
  const source = editor.text();
  const result = assemble(module, tail, encoder.encode(source));
  assembledText = source;
  $("transcript").textContent = decoder.decode(result.standardOutput);
  const log = result.files.find((file) => file.name.endsWith(".log"));
  $("listing").textContent = log ? decoder.decode(log.bytes) : "No listing: the run ended before pass 5.";
  editor.mark(result.diagnostics);
  showMessages(result.diagnostics);
  showFiles(result.files);
  const coe = result.files.find((file) => file.name.endsWith(".coe"));
  debuggerView.setProgram(module, coe?.name.slice(0, -".coe".length), coe?.bytes, source, log?.bytes);
  sourceChanged();
  const verdict = result.status === 0 ? "complete" : `exit status ${result.status}`;
  setStatus(`nuvrasm ${tail}: ${verdict}, ${result.milliseconds.toFixed(1)} ms`, result.status !== 0);
  // For whoever waits for a run to end (a script, a test): how many there were, the last one's time.
  $("status").dataset.runs = String(Number($("status").dataset.runs ?? 0) + 1);
  $("status").dataset.milliseconds = String(result.milliseconds);
}

async function updateAddress() {
  clearTimeout(shareTimer);
  history.replaceState(null, "", await fragmentFor($("tail").value, editor.text()));
}

function scheduleShare() {
  clearTimeout(shareTimer);
  shareTimer = setTimeout(updateAddress, 300);
}

async function copyLink() {
  await updateAddress();
  try {
    await navigator.clipboard.writeText(location.href);
    setStatus("Link copied: it holds the whole source.");
  } catch {
    setStatus("The address bar holds the link to this source.");
  }
}

// Takes the source of the address, if it holds one; else the editor keeps what it shows.
// Returns what the address held: "none", "source", "unreadable" or "too large".
async function openFragment() {
  const shared = await readFragment(location.hash);
  if (shared.kind === "source") {
    $("tail").value = shared.tail;
    setText(shared.source);
  }
  return shared.kind;
}

// What the status line says of a link that was not opened.
const unopenedLink = {
  unreadable: "The link's source could not be read (is the link whole?).",
  "too large": `This link holds a source larger than ${LARGEST_SHARED_SOURCE / (1024 * 1024)} MiB; it was not opened.`,
};

function setUpExamples() {
  for (const example of examples) {
    $("example").append(new Option(`${example.name}.nvx`, example.name));
  }
  if (!location.hash) $("example").value = "demo";
  let chosen = $("example").value;
  $("example").addEventListener("change", () => {
    const example = examples.find((e) => e.name === $("example").value);
    if (!example) return;
    const edited = editor.text() !== loadedText;
    if (edited && !window.confirm(`Replace the text in the editor, which holds edits, with ${example.name}.nvx?`)) {
      $("example").value = chosen;
      return;
    }
    chosen = $("example").value;
    setText(example.text);
  });
}

// Tabs as the usual pattern has them: one tab stop, the arrow keys move between tabs.
function setUpTabs(tablist) {
  const tabs = [...tablist.querySelectorAll('[role="tab"]')];
  const select = (chosen) => {
    for (const tab of tabs) {
      const selected = tab === chosen;
      tab.setAttribute("aria-selected", String(selected));
      tab.tabIndex = selected ? 0 : -1;
      $(tab.getAttribute("aria-controls")).hidden = !selected;
    }
  };
  tablist.addEventListener("click", (event) => {
    const tab = event.target.closest('[role="tab"]');
    if (tab) select(tab);
  });
  tablist.addEventListener("keydown", (event) => {
    const step = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
    if (!step) return;
    const next = tabs[(tabs.indexOf(document.activeElement) + step + tabs.length) % tabs.length];
    select(next);
    next.focus();
  });
}

document.addEventListener("keydown", (event) => {
  if ((event.ctrlKey || event.metaKey) && event.key === "Enter" && !event.defaultPrevented) {
    event.preventDefault();
    runAssembler();
  }
});
$("assemble").addEventListener("click", runAssembler);
$("share").addEventListener("click", copyLink);
$("tail").addEventListener("input", scheduleShare);
window.addEventListener("hashchange", async () => {
  const opened = await openFragment();
  if (opened === "source") runAssembler();
  if (opened in unopenedLink) setStatus(unopenedLink[opened], true);
});
setUpExamples();
setUpTabs(document.querySelector('[role="tablist"]'));

async function start() {
  const opened = await openFragment();
  module = await loadModule();
  runAssembler();
  if (opened in unopenedLink) setStatus(unopenedLink[opened], true);
}

start();
