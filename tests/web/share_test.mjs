// Links that hold more than the page takes, or nothing it can read: a link of a few hundred
// kilobytes inflates to hundreds of megabytes. The page opens a source of up to 16 MiB whole;
// a larger one, and a corrupt link, it does not open: it says why, and the editor keeps what it
// showed (on a fresh page, the default example).

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { fragmentFor, launchBrowser, openPage, shownRun, settings } from "./browser.mjs";

const options = settings();
let browser;

before(async () => {
  browser = await launchBrowser(options);
});
after(() => browser?.close());

const MiB = 1024 * 1024;
const tooLarge = "This link holds a source larger than 16 MiB; it was not opened.";
const unreadable = "The link's source could not be read (is the link whole?).";
const unknown = "error: Could not determine instruction type for above line.";
const loadMeant = "note: did you mean 'LOAD'?";

// A source of exactly `size` bytes: a faulty first and last line with comment lines of at most
// 1 MiB between them, and the number of its last line.
function sourceOfSize(size) {
  const first = "LAOD s0, 05\n";
  const last = "LAOD s1, 05\n";
  const comments = [];
  for (let rest = size - first.length - last.length; rest > 0; rest -= Math.min(rest, MiB)) {
    comments.push(`${";".repeat(Math.min(rest, MiB) - 1)}\n`);
  }
  return { text: first + comments.join("") + last, lastLine: comments.length + 2 };
}

function editorLines(page) {
  return page.$$eval(".cm-content > .cm-line", (lines) => lines.map((line) => line.textContent));
}

const demoLines = () => readFileSync(join(options.examples, "demo.nvx"), "latin1").split("\n");

test("a link of more than 16 MiB is not opened, and the fresh page keeps the default example", async () => {
  const links = [
    ["200 million line feeds", Buffer.alloc(200e6, "\n")],
    ["600 million line feeds", Buffer.alloc(600e6, "\n")],
    ["20 faulty lines of 1 MiB", `${"L".repeat(MiB)}\n`.repeat(20)],
    ["one byte over 16 MiB", sourceOfSize(16 * MiB + 1).text],
  ];
  for (const [name, source] of links) {
    const { page, problems } = await openPage(browser, options, { fragment: fragmentFor("big", source) });
    assert.equal(await page.$eval("#status", (status) => status.textContent), tooLarge, name);
    assert.deepEqual(await editorLines(page), demoLines(), `${name}: the editor shows the default example`);
    assert.equal(await page.$eval("#tail", (tail) => tail.value), "prog", name);
    assert.deepEqual(problems, [], name);
    await page.close();
  }
});

test("a link of exactly 16 MiB opens whole and is assembled", async () => {
  const { text, lastLine } = sourceOfSize(16 * MiB);
  assert.equal(text.length, 16 * MiB);
  const { page, problems } = await openPage(browser, options, { fragment: fragmentFor("full", text) });
  const shown = await shownRun(page);
  assert.match(shown.status, /^nuvrasm full: exit status 1,/);
  assert.deepEqual(shown.messages, [
    `full.nvx:1: ${unknown}`,
    `full.nvx:1: ${loadMeant}`,
    `full.nvx:${lastLine}: ${unknown}`,
    `full.nvx:${lastLine}: ${loadMeant}`,
  ]);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a corrupt link is not opened, and the page says it could not be read", async () => {
  // Whole base64url groups of half the deflate stream: the data ends before the stream does.
  const data = new URLSearchParams(fragmentFor("cut", "start: LOAD s0, 05\nJUMP start\n").slice(1)).get("source");
  const cut = `#name=cut&source=${data.slice(0, Math.floor(data.length / 8) * 4)}`;
  for (const [name, fragment] of [
    ["no deflate data", "#name=x&source=not-deflated"],
    ["a stream cut short", cut],
    ["a byte that is no base64url", "#name=x&source=AB%25CD"],
  ]) {
    const { page, problems } = await openPage(browser, options, { fragment });
    assert.equal(await page.$eval("#status", (status) => status.textContent), unreadable, name);
    assert.deepEqual(await editorLines(page), demoLines(), `${name}: the editor shows the default example`);
    assert.deepEqual(problems, [], name);
    await page.close();
  }
});

test("a link opened over an edited source leaves it as it was when the link is too large", async () => {
  const { page, problems } = await openPage(browser, options, {
    fragment: fragmentFor("blink", "blink: LOAD s0, FF\nJUMP blink"),
  });
  await page.evaluate((fragment) => {
    location.hash = fragment;
  }, fragmentFor("big", Buffer.alloc(200e6, "\n")));
  await page.waitForFunction((text) => document.getElementById("status").textContent === text, {}, tooLarge);
  assert.deepEqual(await editorLines(page), ["blink: LOAD s0, FF", "JUMP blink"]);
  assert.equal(await page.$eval("#tail", (tail) => tail.value), "blink");
  assert.deepEqual(problems, []);
  await page.close();
});
