// The page's debugger by the source: a breakpoint set in the editor's gutter, step over and step
// out on the nested example, an edited register, the call stack, the next step's line, and an
// edit of the source marking the results stale.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { debugNatively, fragmentFor, launchBrowser, openPage, runAndWait, settings, shownRun } from "./browser.mjs";

const options = settings();
let browser;

before(async () => {
  browser = await launchBrowser(options);
});
after(() => browser?.close());

const nested = readFileSync(join(options.examples, "nested.nvx"), "utf8");

// The number of the first source line that holds `text`.
function lineOf(source, text) {
  const index = source.split("\n").findIndex((line) => line.includes(text));
  assert.ok(index >= 0, `the source has a line with ${text}`);
  return index + 1;
}

function waitForState(page, wanted, timeout = 20000) {
  return page.waitForFunction(
    (states) => states.includes(document.getElementById("debug-transcript").dataset.state),
    { timeout },
    wanted,
  );
}

async function debugSource(name, source) {
  const opened = await openPage(browser, options, { fragment: fragmentFor(name, source) });
  const files = (await shownRun(opened.page)).files;
  await opened.page.click("#tab-debugger");
  await opened.page.click("#debug-start");
  await waitForState(opened.page, ["key"]);
  return { ...opened, files };
}

async function press(page, key) {
  await page.focus("#debug-transcript");
  await page.keyboard.press(key);
  await waitForState(page, ["key", "reply", "ended"]);
}

function transcript(page) {
  return page.$eval("#debug-transcript", (element) => element.textContent);
}

// The text of the editor's highlighted line (the next step's), or null.
function currentLine(page) {
  return page.evaluate(() => document.querySelector("#editor .cm-current-step")?.textContent ?? null);
}

function callStack(page) {
  return page.$$eval("#call-stack li", (items) => items.map((item) => item.textContent));
}

// A click in the breakpoint gutter beside the line number `line`.
async function clickGutter(page, line) {
  const box = await page.evaluate((number) => {
    const numbers = [...document.querySelectorAll("#editor .cm-lineNumbers .cm-gutterElement")];
    const cell = numbers.find((element) => element.textContent === String(number)).getBoundingClientRect();
    const gutter = document.querySelector("#editor .cm-breakpoint-gutter").getBoundingClientRect();
    return { x: gutter.left + gutter.width / 2, y: cell.top + cell.height / 2 };
  }, line);
  await page.mouse.click(box.x, box.y);
}

function dots(page) {
  return page.$$eval("#editor .cm-breakpoint-dot", (found) => found.length);
}

// The eight lines of the last step display in the transcript.
function lastDisplay(text) {
  const at = text.lastIndexOf("ADDRESS = ");
  return text.slice(at);
}

test("a breakpoint set in the gutter stops P there, as nuvradbg --break does, and a second click clears it", async () => {
  const { page, files, problems } = await debugSource("nested", nested);
  const doubleLine = lineOf(nested, "double:");
  await clickGutter(page, lineOf(nested, "OUTPUT s0, result"));
  await clickGutter(page, lineOf(nested, "OUTPUT s0, result"));
  assert.equal(await dots(page), 0, "a second click clears the dot");
  await clickGutter(page, doubleLine);
  assert.equal(await dots(page), 1);
  await press(page, "P");
  const stopped = await transcript(page);
  assert.match(stopped, /\n\*\*\* Breakpoint at 0C double \*\*\*\n$/);
  assert.match(await currentLine(page), /^double:\s+SL0 s0/);
  const file = (suffix) => files.find((f) => f.name === `nested${suffix}`).bytes;
  // Natively the script ends after its P (a later key would stop the run): the end of the
  // input at the breakpoint acts as X.
  await press(page, "X");
  const native = debugNatively(options, "nested", file(".coe"), "P", { before: ["--break", "double"], log: file(".log") });
  assert.equal(await transcript(page), native.standardOutput);
  assert.deepEqual(problems, []);
  await page.close();
});

test("step over passes a CALL and shows only the step where it stops; O is its key", async () => {
  const { page } = await debugSource("nested", nested);
  assert.match(await currentLine(page), /CALL times10/, "the next step's line is highlighted");
  const before = await transcript(page);
  await page.click('#panel-debugger [data-motion="O"]');
  await waitForState(page, ["key"]);
  const added = (await transcript(page)).slice(before.length);
  // The CALL, times10 with its calls, and its RETURN: fifteen steps; s0 is ten times 03.
  assert.match(added, /^\n\*\*\* Step over: 15 steps \*\*\*\n\n\nADDRESS = 08 {4}INSTRUCTION = \S{4} {4}RETURN\n/);
  assert.equal(added.split("ADDRESS = ").length, 2, "one step display");
  assert.match(added, /s0=1E {2}s1=03/);
  assert.match(await currentLine(page), /OUTPUT s0, result/);
  assert.deepEqual(await callStack(page), [`start  02  line ${lineOf(nested, "OUTPUT s0, result")}`]);
  // O on a step that is no CALL is one step, its port line first as in a single step.
  await press(page, "o");
  assert.match(
    (await transcript(page)).slice(before.length + added.length),
    /^\n\n\*\* PORT OPERATION \*\* {5}PORT_ID=30 {3}OUTPUT=1E\n\n\*\*\* Step over: 1 step \*\*\*\n\n\nADDRESS = 02 /,
  );
  await page.close();
});

test("step out returns to the caller, and the call stack shows every caller at its CALL", async () => {
  const { page } = await debugSource("nested", nested);
  for (let i = 0; i < 4; ++i) await press(page, "S"); // into double, from times4's first CALL
  assert.deepEqual(await callStack(page), [
    `double  0C  line ${lineOf(nested, "double:")}`,
    `times4  09  line ${lineOf(nested, "times4:")}`,
    `times10  05  line ${lineOf(nested, "CALL times4")}`,
    `start  01  line ${lineOf(nested, "CALL times10")}`,
  ]);
  const before = await transcript(page);
  await press(page, "U");
  const added = (await transcript(page)).slice(before.length);
  assert.match(added, /^\n\*\*\* Step out: 2 steps \*\*\*\n\n\nADDRESS = 0D {4}INSTRUCTION = \S{4} {4}RETURN\n/);
  assert.equal((await callStack(page)).length, 3);
  // Back in times4, at its second CALL double.
  const secondCall = nested.split("\n")[lineOf(nested, "times4:")];
  assert.equal(await currentLine(page), secondCall);
  await page.click('#panel-debugger [data-motion="U"]');
  await waitForState(page, ["key"]);
  assert.match(lastDisplay(await transcript(page)), /^ADDRESS = 0B /, "out of times4 at its RETURN");
  await page.close();
});

test("a register or flag edited in the panel is what the next step starts from", async () => {
  const source = "LOAD s3, 01\nADD s3, 01\nADDCY s4, 00\n";
  const { page } = await debugSource("prog", source);
  const edit = async (name, value) => {
    await page.click(`#machine td[data-name="${name}"]`);
    await page.keyboard.down("Control");
    await page.keyboard.press("a");
    await page.keyboard.up("Control");
    await page.keyboard.type(value);
    await page.keyboard.press("Enter");
  };
  await edit("s3", "1f");
  assert.match(await transcript(page), /\n\*\*\* s3 set to 1F \*\*\*\n$/);
  assert.equal(await page.$eval('#machine td[data-name="s3"]', (cell) => cell.textContent), "1F");
  await press(page, "S");
  assert.match(lastDisplay(await transcript(page)), /s3=20/, "1F + 01");
  await edit("CARRY", "1");
  assert.match(await transcript(page), /\n\*\*\* CARRY set to 1 \*\*\*\n$/);
  await press(page, "S");
  assert.match(lastDisplay(await transcript(page)), /s4=01/, "ADDCY took the edited carry");
  // A value the register cannot hold changes nothing.
  const before = await transcript(page);
  await edit("s5", "123");
  assert.equal(await transcript(page), before);
  assert.equal(await page.$eval('#machine td[data-name="s5"]', (cell) => cell.textContent), "00");
  assert.match(await page.$eval("#debug-status", (s) => s.textContent), /s5 takes two hex digits/);
  await page.close();
});

test("an edit of the source marks the outputs and the debugger stale, and Debug assembles first", async () => {
  const { page } = await debugSource("prog", "LOAD s0, 05\nJUMP 00\n");
  const stale = () =>
    page.evaluate(() => [
      document.querySelector(".results").classList.contains("stale"),
      !document.getElementById("results-stale").hidden,
      !document.getElementById("debug-stale").hidden,
    ]);
  assert.deepEqual(await stale(), [false, false, false]);
  await page.click("#editor .cm-content");
  await page.keyboard.down("Control");
  await page.keyboard.press("Home");
  await page.keyboard.up("Control");
  await page.keyboard.type("LOAD s7, 2A\n");
  assert.deepEqual(await stale(), [true, true, true]);
  assert.equal(await currentLine(page), null, "no line is highlighted on a changed source");
  await runAndWait(page, () => page.click("#debug-start"));
  await waitForState(page, ["key"]);
  assert.deepEqual(await stale(), [false, false, false]);
  assert.match(await transcript(page), /ADDRESS = 00 {4}INSTRUCTION = \S{4} {4}LOAD s7,2A\n/);
  await page.close();
});

test("picking an example while the editor holds edits asks first", async () => {
  const { page } = await openPage(browser, options);
  await page.select("#example", "counter");
  const counter = await page.evaluate(() => document.querySelector("#editor .cm-content").innerText);
  // No edits: no question.
  let asked = 0;
  page.on("dialog", async (dialog) => {
    asked += 1;
    await (asked === 1 ? dialog.dismiss() : dialog.accept());
  });
  await page.select("#example", "nested");
  assert.equal(asked, 0);
  await page.click("#editor .cm-content");
  await page.keyboard.type("; mine\n");
  const edited = await page.evaluate(() => document.querySelector("#editor .cm-content").innerText);
  await page.select("#example", "demo");
  assert.equal(asked, 1);
  assert.equal(await page.evaluate(() => document.querySelector("#editor .cm-content").innerText), edited);
  assert.equal(await page.$eval("#example", (select) => select.value), "nested");
  await page.select("#example", "demo");
  assert.equal(asked, 2);
  assert.notEqual(await page.evaluate(() => document.querySelector("#editor .cm-content").innerText), edited);
  assert.notEqual(counter, edited);
  await page.close();
});

test("at 1280 px the transcript shows all sixteen registers, and a run's speed is a plain number", async () => {
  const { page } = await debugSource("prog", "loop: ADD s0, 01\n      JUMP loop\n");
  await page.setViewport({ width: 1280, height: 800 });
  const fits = await page.$eval("#debug-transcript", (element) => {
    const range = document.createRange();
    range.selectNodeContents(element);
    const text = range.getBoundingClientRect();
    const box = element.getBoundingClientRect();
    return { wide: element.scrollWidth <= element.clientWidth, right: text.right <= box.right };
  });
  assert.deepEqual(fits, { wide: true, right: true });
  assert.match(await transcript(page), /sF=00\n/);
  await page.focus("#debug-transcript");
  await page.keyboard.press("P");
  await new Promise((resolve) => setTimeout(resolve, 300));
  await press(page, "S");
  const status = await page.$eval("#debug-status", (s) => s.textContent);
  assert.match(status, /\((\d{1,3}(,\d{3})*|\d+(\.\d+)? million) steps\/s\)/);
  assert.doesNotMatch(status, /e[+-]\d/);
  await page.close();
});
