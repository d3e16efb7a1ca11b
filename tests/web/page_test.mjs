// The page itself: it loads from file:// cleanly and asks for nothing beyond its own files, every
// control is reached by the keyboard, it fits 1280x800 and a narrow window (screenshots of both
// are kept as artifacts), and a link holds its source.

import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { launchBrowser, openPage, pageUrl, settings } from "./browser.mjs";

const options = settings();
let browser;

before(async () => {
  mkdirSync(options.artifacts, { recursive: true });
  browser = await launchBrowser(options);
});
after(() => browser?.close());

test("the page loads from file:// without a console error and fetches nothing from elsewhere", async () => {
  const { page, problems, requests } = await openPage(browser, options);
  assert.deepEqual(problems, []);
  assert.ok(requests.length > 0);
  assert.deepEqual(
    requests.filter((url) => !/^(file|blob|data):/.test(url)),
    [],
    "every request stays in the page's own folder",
  );
  assert.match(await page.$eval("#status", (status) => status.textContent), /^nuvrasm prog: complete,/);
  assert.match(await page.$eval("#transcript", (t) => t.textContent), /^NUVRASM - Assembler for the NUVRA processor/);
  await page.close();
});

// A short name for the focused element: its id, else the editor's content, else its tag.
function focusedName(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    if (element.id) return element.id;
    if (element.classList.contains("cm-content")) return "editor";
    if (element.closest("#files")) return `file:${element.textContent}`;
    return element.tagName.toLowerCase();
  });
}

test("every control is reached with Tab, and the tabs switch with the arrow keys", async () => {
  const { page } = await openPage(browser, options);
  const reached = [];
  for (let i = 0; i < 16; ++i) {
    await page.keyboard.press("Tab");
    reached.push(await focusedName(page));
  }
  for (const control of ["example", "tail", "assemble", "share", "editor", "tab-transcript", "transcript", "file:prog.coe"]) {
    assert.ok(reached.includes(control), `${control} is reached (focus went ${reached.join(", ")})`);
  }
  await page.focus("#tab-transcript");
  await page.keyboard.press("ArrowRight");
  assert.equal(await focusedName(page), "tab-listing");
  assert.equal(await page.$eval("#panel-listing", (panel) => panel.hidden), false);
  assert.equal(await page.$eval("#panel-transcript", (panel) => panel.hidden), true);
  // On the debugger's tab, Tab goes on to its controls.
  await page.keyboard.press("ArrowRight");
  assert.equal(await focusedName(page), "tab-debugger");
  await page.keyboard.press("Tab");
  assert.equal(await focusedName(page), "debug-start");
  await page.keyboard.press("Enter");
  assert.equal(await focusedName(page), "debug-transcript", "a started session takes the keys");
  await page.close();
});

// Whether each element lies wholly inside the window, and whether the page needs no sideways scroll.
function layout(page, selectors) {
  return page.evaluate((wanted) => {
    const inside = {};
    for (const selector of wanted) {
      const box = document.querySelector(selector).getBoundingClientRect();
      inside[selector] = box.width > 0 && box.left >= 0 && box.right <= window.innerWidth && box.top >= 0;
    }
    return { inside, sideways: document.documentElement.scrollWidth > window.innerWidth };
  }, selectors);
}

test("the page fits 1280x800 side by side and a narrow window one above the other", async () => {
  const wide = await openPage(browser, options, { viewport: { width: 1280, height: 800 } });
  const wideLayout = await layout(wide.page, ["#editor", "#assemble", "#transcript", ".files"]);
  assert.deepEqual(wideLayout, {
    inside: { "#editor": true, "#assemble": true, "#transcript": true, ".files": true },
    sideways: false,
  });
  const bottoms = await wide.page.evaluate(() =>
    ["#editor", "#transcript"].map((s) => document.querySelector(s).getBoundingClientRect().bottom),
  );
  assert.ok(bottoms.every((bottom) => bottom <= 800), "editor and transcript end inside the window");
  await wide.page.screenshot({ path: join(options.artifacts, "page-1280x800.png") });
  await wide.page.close();

  const narrow = await openPage(browser, options, { viewport: { width: 400, height: 800 } });
  const narrowLayout = await layout(narrow.page, ["#editor", "#assemble", "#share", "#transcript"]);
  assert.equal(narrowLayout.sideways, false, "no sideways scrolling at 400 px");
  assert.deepEqual(Object.values(narrowLayout.inside), [true, true, true, true]);
  const [editorBox, transcriptBox] = await narrow.page.evaluate(() =>
    ["#editor", "#transcript"].map((s) => document.querySelector(s).getBoundingClientRect().toJSON()),
  );
  assert.ok(transcriptBox.top >= editorBox.bottom, "the transcript stands below the editor");
  await narrow.page.screenshot({ path: join(options.artifacts, "page-400x800.png"), fullPage: true });
  await narrow.page.close();
});

test("a link holds the source and its name, and reopens them in a new tab", async () => {
  const { page } = await openPage(browser, options);
  const source = ["; shared", "blink: LOAD s0, FF", "OUTPUT s0, 10", "JUMP blink"];
  await page.click(".cm-content");
  await page.keyboard.down("Control");
  await page.keyboard.press("a");
  await page.keyboard.up("Control");
  await page.keyboard.type(source.join("\n"));
  await page.click("#tail", { clickCount: 3 });
  await page.keyboard.type("blink");
  await page.click("#share");
  await page.waitForFunction(() => document.getElementById("status").textContent.toLowerCase().includes("link"));
  const link = page.url();
  assert.ok(link.startsWith(pageUrl(options, "#")), link);
  await page.close();

  const reopened = await openPage(browser, options, { fragment: new URL(link).hash });
  const lines = await reopened.page.$$eval(".cm-content > .cm-line", (all) => all.map((line) => line.textContent));
  assert.deepEqual(lines, source);
  assert.equal(await reopened.page.$eval("#tail", (tail) => tail.value), "blink");
  // Reopened, the source is assembled under its name at once.
  assert.match(await reopened.page.$eval("#status", (status) => status.textContent), /^nuvrasm blink: complete,/);
  assert.deepEqual(reopened.problems, []);
  await reopened.page.close();

  const broken = await openPage(browser, options, { fragment: "#name=x&source=not-deflated" });
  assert.match(await broken.page.$eval("#status", (status) => status.textContent), /could not be read/);
  await broken.page.close();
});
