// The page's assembler against the native nuvrasm: every example and a table of failing runs give
// the same transcript, messages, exit status and files, byte for byte; a faulty line is marked.

import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";

import {
  assembleNatively,
  fragmentFor,
  launchBrowser,
  openPage,
  pressCtrlEnter,
  runAndWait,
  settings,
  sha256,
  shownRun,
} from "./browser.mjs";

const options = settings();
let browser;

before(async () => {
  browser = await launchBrowser(options);
});
after(() => browser?.close());

const hashes = (files) => files.map((file) => [file.name, sha256(file.bytes)]);

// The page's run against the native one: the whole transcript, one message per standard-error
// line (a control byte of a name or of quoted text shown as "?"), the verdict, and the files in
// the order the run writes them.
function assertSameAsNative(shown, native) {
  assert.equal(shown.transcript, native.standardOutput.toString("utf8"));
  assert.deepEqual(shown.messages, native.standardError.toString("utf8").split("\n").filter(Boolean));
  for (const message of shown.messages) assert.doesNotMatch(message, /[\x00-\x1f\x7f]/);
  assert.match(shown.status, native.status === 0 ? /: complete,/ : new RegExp(`: exit status ${native.status},`));
  const nativeFiles = shown.files.map((file) => ({ name: file.name, bytes: native.files.get(file.name) ?? Buffer.alloc(0) }));
  assert.deepEqual(hashes(shown.files), hashes(nativeFiles));
  assert.deepEqual(shown.files.map((file) => file.name).sort(), [...native.files.keys()].sort());
}

test("every example assembles to the native program's transcript and five files", async () => {
  const { page, problems } = await openPage(browser, options);
  const examples = readdirSync(options.examples).filter((name) => name.endsWith(".nvx"));
  assert.ok(examples.length >= 5, "the examples are there");
  for (const file of examples) {
    const source = readFileSync(join(options.examples, file));
    await page.select("#example", file.replace(/\.nvx$/, ""));
    await page.focus(".cm-content");
    await runAndWait(page, () => pressCtrlEnter(page));
    const shown = await shownRun(page);
    assert.deepEqual(
      shown.files.map((f) => f.name),
      ["format.nvx", "prog.log", "prog.coe", "prog.hex", "prog.edn"],
      `${file}: the five files under the program's names`,
    );
    assertSameAsNative(shown, assembleNatively(options, "prog", source));
  }
  assert.deepEqual(problems, []);
  await page.close();
});

const longLine = `; ${"x".repeat(1048576)}\n`;
const tooManyLines = Array.from({ length: 620 }, (_, i) => `LOAD s0, ${(i % 256).toString(16).padStart(2, "0")}\n`).join("");

const failingRuns = [
  { what: "an unknown instruction", tail: "prog", source: "start: LOAD s0, 00\n       FETCH s1, 02\n" },
  { what: "missing operands", tail: "prog", source: "a: LOAD s0, 00\na: ADD s0, 01\nLOAD s0\n" },
  { what: "a label never declared", tail: "prog", source: "start: LOAD s0, 00\nloop: ADD s0, 01\n       JUMP nowhere\n" },
  { what: "a label on two rows (a warning)", tail: "prog", source: "a: LOAD s0, 00\na: ADD s0, 01\nJUMP a\n" },
  {
    what: "a faulty row on every line, with notes",
    tail: "prog",
    source: "start: LAOD s0, 05\n  LOAD s0\nJUMP Start\nloop: ADD s0, 1\n",
  },
  { what: "more rows than the table holds", tail: "prog", source: tooManyLines },
  { what: "a line beyond the line bound", tail: "prog", source: longLine },
  { what: "an empty source", tail: "prog", source: "" },
  { what: "no file name (the usage block)", tail: "", source: "LOAD s0, 00\n" },
  { what: "--help", tail: "--help", source: "LOAD s0, 00\n" },
  { what: "a name with capitals", tail: "Demo", source: "LOAD s0, 00\nOUTPUT s0, 10\n" },
  { what: "a name with a directory part", tail: "src/Blink.NVX", source: "LOAD s0, 00\nOUTPUT s0, 10\n" },
  { what: "a name and a label holding control bytes", tail: "a\tb\x1b", source: "x\x1b[2Jy: LOAD s0, 00\nBOGUS\n" },
];

test("failing and unusual runs give the native transcript, messages, status and files", async () => {
  for (const run of failingRuns) {
    const { page, problems } = await openPage(browser, options, { fragment: fragmentFor(run.tail, run.source) });
    const shown = await shownRun(page);
    try {
      assertSameAsNative(shown, assembleNatively(options, run.tail, run.source));
    } catch (difference) {
      difference.message = `${run.what}: ${difference.message}`;
      throw difference;
    }
    assert.deepEqual(problems, [], run.what);
    await page.close();
  }
});

// The number of the editor line that holds each mark of the given kind.
function markedLines(page, kind) {
  return page.$$eval(`.cm-content .cm-lintRange-${kind}`, (marks) => {
    const lines = [...document.querySelectorAll(".cm-content > .cm-line")];
    return marks.map((mark) => lines.indexOf(mark.closest(".cm-line")) + 1);
  });
}

test("every faulty row is marked at its line, each with its note", async () => {
  const faulty = "start: LAOD s0, 05\n  LOAD s0\nJUMP Start\n; fine\nloop: ADD s0, 1\n";
  const { page, problems } = await openPage(browser, options, { fragment: fragmentFor("prog", faulty) });
  assert.deepEqual(await markedLines(page, "error"), [1, 2, 3, 5]);
  const kinds = await page.$$eval("#messages button", (buttons) => buttons.map((b) => b.className));
  assert.deepEqual(kinds, ["error", "note", "error", "error", "note", "error", "note"]);
  // The editor's list of its marks (Ctrl+Shift+M): the note stands with the error it explains.
  await page.click(".cm-content");
  await page.keyboard.down("Control");
  await page.keyboard.down("Shift");
  await page.keyboard.press("KeyM");
  await page.keyboard.up("Shift");
  await page.keyboard.up("Control");
  const listed = await page.$$eval(".cm-panel-lint li", (items) => items.map((item) => item.textContent));
  assert.equal(listed.length, 4);
  assert.match(listed[0], /Could not determine instruction type.*note: did you mean 'LOAD'\?/s);
  assert.match(listed[2], /Label 'Start'.*note: labels and constant names are case sensitive; did you mean 'start'\?/s);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a faulty line is marked at its line, and a warning at the row it names once mended", async () => {
  const faulty = "; three lines\nstart: LOAD s0, 00\n  LOAD s0\nJUMP start\n";
  const { page, problems } = await openPage(browser, options, { fragment: fragmentFor("prog", faulty) });
  assert.deepEqual(await markedLines(page, "error"), [3]);
  assert.equal(await page.$$eval(".cm-gutter-lint .cm-lint-marker-error", (markers) => markers.length), 1);
  assert.match((await shownRun(page)).messages[0], /^prog\.nvx:3: error: LOAD must be followed by a register/);

  // Typed anew and assembled again: no error is left, the label "loop" given twice is warned
  // about at its second row.
  await page.click(".cm-content");
  await page.keyboard.down("Control");
  await page.keyboard.press("a");
  await page.keyboard.up("Control");
  await page.keyboard.type("loop: LOAD s0, 00\nLOAD s0, 01\nloop: JUMP loop\n");
  await runAndWait(page, () => pressCtrlEnter(page));
  assert.deepEqual(await markedLines(page, "error"), []);
  assert.deepEqual(await markedLines(page, "warning"), [3]);
  assert.deepEqual(problems, []);
  await page.close();
});
