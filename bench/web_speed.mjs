// The page's speed in headless Chromium: one whole run of the assembler on the largest source,
// as the page times it (the source into the module, the run, the results out); links of faulty
// lines of 1 MiB each, from the address changed to the page's answer (the run's end, or the
// line saying the link is too large); and the debugger's continuous execution of the
// long-running program from key P to the port operation that stops it, in the page's slices
// with their pauses for the browser.
//
//   node web_speed.mjs --site SITE --modules NODE_MODULES --sources DIR
//
// DIR holds what make_sources.py writes. Prints the figures; checks nothing against a bound.

import { readFileSync } from "node:fs";
import { join } from "node:path";

import { fragmentFor, launchBrowser, openPage, runAndWait, settings } from "../tests/web/browser.mjs";

const RUNS = 200;

const options = settings(["site", "modules", "sources"]);
const browser = await launchBrowser(options);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function assemblerFigures() {
  const source = readFileSync(join(options.sources, "largest.nvx"), "latin1");
  const { page } = await openPage(browser, options, { fragment: fragmentFor("largest", source) });
  const status = await page.$eval("#status", (s) => s.textContent);
  if (!status.startsWith("nuvrasm largest: complete")) throw new Error(`the largest source did not assemble: ${status}`);
  // The run the page makes when it opens, before the browser has compiled the module fully.
  const first = await page.$eval("#status", (s) => Number(s.dataset.milliseconds));
  const times = [];
  for (let i = 0; i < RUNS; ++i) {
    await runAndWait(page, () => page.click("#assemble"));
    times.push(await page.$eval("#status", (s) => Number(s.dataset.milliseconds)));
  }
  await page.close();
  console.log(
    `assembler, largest source (${source.split("\n").length - 1} lines), ${RUNS} runs in the page: ` +
      `median ${median(times).toFixed(2)} ms, fastest ${Math.min(...times).toFixed(2)} ms, ` +
      `slowest ${Math.max(...times).toFixed(2)} ms; the first run on opening ${first.toFixed(2)} ms`,
  );
}

async function continuousFigures() {
  const source = readFileSync(join(options.sources, "long_run.nvx"), "latin1");
  const expectedSteps = Number(readFileSync(join(options.sources, "long_run.steps"), "latin1"));
  const { page } = await openPage(browser, options, { fragment: fragmentFor("long_run", source) });
  await page.click("#tab-debugger");
  await page.click("#debug-start");
  await page.waitForFunction(() => document.getElementById("debug-transcript").dataset.state === "key");
  const started = performance.now();
  await page.focus("#debug-transcript");
  await page.keyboard.press("P");
  await page.waitForFunction(() => document.getElementById("debug-transcript").dataset.state !== "running", {
    timeout: 120000,
    polling: 100,
  });
  const seconds = (performance.now() - started) / 1000;
  const rate = await page.$eval("#debug-transcript", (t) => Number(t.dataset.stepsPerSecond));
  const stopped = await page.$eval("#debug-transcript", (t) => t.textContent.includes("** PORT OPERATION **"));
  await page.close();
  if (!stopped) throw new Error("the long run did not stop at its port operation");
  console.log(
    `debugger, continuous execution of long_run (${expectedSteps.toExponential(3)} steps to its OUTPUT): ` +
      `${rate.toExponential(3)} steps/s as the page measured the run, ${seconds.toFixed(2)} s from key P to the stop`,
  );
}

// The time from the address given `fragment` to the status line's answer: a further run, or
// the line of a link not opened.
async function answerToLink(page, fragment) {
  const runs = await page.$eval("#status", (s) => Number(s.dataset.runs));
  const status = await page.$eval("#status", (s) => s.textContent);
  const started = performance.now();
  await page.evaluate((f) => {
    location.hash = f;
  }, fragment);
  await page.waitForFunction(
    (count, before) => {
      const s = document.getElementById("status");
      return Number(s.dataset.runs) > count || s.textContent !== before;
    },
    { timeout: 120000, polling: 5 },
    runs,
    status,
  );
  return { milliseconds: performance.now() - started, status: await page.$eval("#status", (s) => s.textContent) };
}

async function linkFigures() {
  const line = `${"L".repeat(1024 * 1024 - 1)}\n`;
  const { page } = await openPage(browser, options);
  for (const lines of [16, 20]) {
    const fragment = fragmentFor("faulty", line.repeat(lines));
    const answer = await answerToLink(page, fragment);
    console.log(
      `link of ${lines} faulty lines of 1 MiB (${(fragment.length / 1000).toFixed(1)} KB): ` +
        `${answer.milliseconds.toFixed(0)} ms from the address to "${answer.status}"`,
    );
    await page.evaluate(() => {
      location.hash = "";
    });
  }
  await page.close();
}

try {
  await linkFigures();
  await assemblerFigures();
  await continuousFigures();
} finally {
  await browser.close();
}
