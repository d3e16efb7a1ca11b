// The page's debugger against the native nuvradbg given the same keys as a script: every
// example's key script (keys typed, replies into the port field), S S H X on the buttons, S S P
// to a port operation; and S or X stops a continuous run that would never end by itself.

import assert from "node:assert/strict";
import { mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { debugNatively, fragmentFor, launchBrowser, openPage, settings, shownRun } from "./browser.mjs";

const options = settings();
let browser;

before(async () => {
  browser = await launchBrowser(options);
});
after(() => browser?.close());

const COMMANDS = new Set(["S", "P", "I", "H", "X"]);

function debuggerState(page) {
  return page.$eval("#debug-transcript", (transcript) => transcript.dataset.state);
}

async function waitForState(page, wanted, timeout = 20000) {
  await page.waitForFunction((states) => states.includes(document.getElementById("debug-transcript").dataset.state),
    { timeout }, wanted);
  return debuggerState(page);
}

// Opens the page on `source`, and starts the debugger on the .coe file the page assembled.
async function debugSource(name, source) {
  const opened = await openPage(browser, options, { fragment: fragmentFor(name, source) });
  const { page } = opened;
  const coe = (await shownRun(page)).files.find((file) => file.name === `${name}.coe`);
  assert.ok(coe, `${name}.coe was written`);
  await page.click("#tab-debugger");
  await page.click("#debug-start");
  await waitForState(page, ["key", "reply", "running", "ended"]);
  return { ...opened, coe: coe.bytes };
}

function transcript(page) {
  return page.$eval("#debug-transcript", (element) => element.textContent);
}

async function typeKey(page, key) {
  await page.focus("#debug-transcript");
  await page.keyboard.press(key);
}

// Plays a key script as the native program reads it from a pipe: at a key wait the next byte is
// a key (only commands reach the page, the others change nothing), at the prompt the next line
// is the reply; a continuous run takes the keys after its P, so a script's only P is its last.
// Where the script ends the page is given X, as the end of the input acts at a key wait.
async function playScript(page, script) {
  let next = 0;
  for (;;) {
    const state = await waitForState(page, ["key", "reply", "ended"]);
    if (state === "ended") return;
    if (next >= script.length) {
      assert.equal(state, "key", "the script ends at a key wait");
      await typeKey(page, "X");
      continue;
    }
    if (state === "reply") {
      const end = script.indexOf("\n", next);
      const line = script.slice(next, end < 0 ? script.length : end);
      next = end < 0 ? script.length : end + 1;
      const focused = await page.evaluate(() => document.activeElement.id);
      assert.equal(focused, "reply", "the open prompt gives its field the focus");
      await page.keyboard.type(line);
      await page.keyboard.press("Enter");
    } else {
      const key = script[next++];
      if (COMMANDS.has(key.toUpperCase())) await typeKey(page, key);
    }
  }
}

test("every example's key script gives the native dialogue", async () => {
  for (const name of ["demo", "counter", "thermostat", "nested", "interrupt"]) {
    const source = readFileSync(join(options.examples, `${name}.nvx`), "utf8");
    const script = readFileSync(join(options.examples, `${name}.keys`), "latin1");
    const { page, problems, coe } = await debugSource(name, source);
    await playScript(page, script);
    const native = debugNatively(options, name, coe, Buffer.from(script, "latin1"));
    assert.equal(await transcript(page), native.standardOutput, `${name}: the dialogue`);
    assert.match(await page.$eval("#debug-status", (s) => s.textContent), new RegExp(`exit status ${native.status}\\.`));
    assert.deepEqual(problems, [], name);
    await page.close();
  }
});

// The table beside the transcript: the last step shown.
function shownStep(page) {
  return page.evaluate(() => {
    const cells = [...document.querySelectorAll("#machine th")].map((th) => [th.textContent, th.nextElementSibling.textContent]);
    return Object.fromEntries(cells);
  });
}

test("S S H X on the buttons gives the native transcript, and the table shows the last step", async () => {
  const demo = readFileSync(join(options.examples, "demo.nvx"), "utf8");
  const { page, coe } = await debugSource("prog", demo);
  for (const key of ["S", "S", "H", "X"]) await page.click(`#panel-debugger [data-key="${key}"]`);
  assert.equal(await waitForState(page, ["ended"]), "ended");
  assert.equal(await transcript(page), debugNatively(options, "prog", coe, "SSHX").standardOutput);
  // H, like S, goes on to the next step: the fourth, JUMP NZ, loop at 03, after SUB s0, limit
  // at 02, where 01 minus 3C borrowed.
  const shown = await shownStep(page);
  assert.deepEqual(
    [shown.Address, shown.Text, shown.s0, shown.s1, shown.CARRY, shown.ZERO, shown.INTERRUPT_ENABLED],
    ["03", "JUMP NZ,01", "C5", "00", "1", "0", "0"],
  );
  assert.equal(await page.$$eval("#panel-debugger [data-key]", (keys) => keys.every((k) => k.disabled)), true);
  mkdirSync(options.artifacts, { recursive: true });
  await page.screenshot({ path: join(options.artifacts, "debugger-1280x800.png") });
  await page.close();
});

test("S S P runs to the port operation as the native program does", async () => {
  const demo = readFileSync(join(options.examples, "demo.nvx"), "utf8");
  const { page, coe } = await debugSource("prog", demo);
  for (const key of ["S", "s", "P"]) await typeKey(page, key);
  assert.equal(await waitForState(page, ["key", "ended"]), "key");
  const stopped = await transcript(page);
  const native = debugNatively(options, "prog", coe, "SsP").standardOutput;
  assert.ok(native.startsWith(stopped), "the page's transcript is the native one up to the stop");
  assert.match(stopped, /\*\* PORT OPERATION \*\*/);
  const shown = await shownStep(page);
  assert.deepEqual([shown.Address, shown.Text], ["04", "OUTPUT s0,(s1)"]);
  // Where the script ends, the end of the input acts as X.
  await typeKey(page, "X");
  await waitForState(page, ["ended"]);
  assert.equal(await transcript(page), native);
  await page.close();
});

test("a long run to its port operation shows every progress dot the native program shows", async () => {
  // 256 x 16 x 256 passes of three steps: some three million steps, many slices of the page's.
  const counting = [
    "outer:  LOAD s1, 10",
    "middle: LOAD s2, 00",
    "inner:  ADD s3, 01",
    "        SUB s2, 01",
    "        JUMP NZ, inner",
    "        SUB s1, 01",
    "        JUMP NZ, middle",
    "        SUB s0, 01",
    "        JUMP NZ, outer",
    "        OUTPUT s3, 01",
    "",
  ].join("\n");
  const { page, coe } = await debugSource("prog", counting);
  await typeKey(page, "P");
  assert.equal(await waitForState(page, ["key", "ended"]), "key");
  await typeKey(page, "X");
  await waitForState(page, ["ended"]);
  const native = debugNatively(options, "prog", coe, "P").standardOutput;
  assert.ok(native.split(".").length > 3000, "the native run shows its thousands of dots");
  assert.equal(await transcript(page), native);
  await page.close();
});

test("S stops a continuous run within a second, and X ends one", async () => {
  const endless = "; counts for ever, with no port to stop at\nloop: ADD s0, 01\n      ADDCY s1, 00\n      JUMP loop\n";
  const { page, problems } = await debugSource("prog", endless);
  await typeKey(page, "P");
  assert.equal(await debuggerState(page), "running");
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.equal(await debuggerState(page), "running", "still running after half a second");

  const pressed = performance.now();
  await typeKey(page, "S");
  await waitForState(page, ["key"], 1000);
  assert.ok(performance.now() - pressed < 1000);
  const afterStop = await transcript(page);
  assert.match(afterStop, /\n\*\*\* Continuous Execution Mode \*\*\*\*\n\n\.+/);
  assert.match(afterStop, /\.\n*ADDRESS = 0[0-2] {4}INSTRUCTION = \S{4} {4}[^\n]+\n\ns0=[^\n]+\ns8=[^\n]+\n\nCARRY = \S {2}ZERO = \S {2}INTERRUPT_ENABLED = 0\n$/);

  await typeKey(page, "P");
  await new Promise((resolve) => setTimeout(resolve, 200));
  await typeKey(page, "X");
  await waitForState(page, ["ended"], 1000);
  assert.match(await transcript(page), /\n\nNUVRADBG complete\.\n\n$/);
  assert.deepEqual(problems, []);
  await page.close();
});
