// Shared by the browser tests: the settings CTest passes, a headless Chromium driven by
// puppeteer-core (from the build's npm packages; it never downloads a browser), the page opened
// from file:// with its console errors collected, and the native programs run for comparison.
//
// Settings: --site DIR --modules NODE_MODULES --native BIN_DIR --examples DIR --template FILE
// --artifacts DIR. Without a Chromium (on PATH, or NUVRA_CHROMIUM) a test exits with 77: skipped.

import { spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { accessSync, constants, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { delimiter, join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { deflateRawSync } from "node:zlib";

export const SKIPPED = 77;

export function settings(required = ["site", "modules", "native", "examples", "template", "artifacts"]) {
  const values = {};
  const words = process.argv.slice(2);
  for (let i = 0; i + 1 < words.length; i += 2) values[words[i].replace(/^--/, "")] = resolve(words[i + 1]);
  for (const name of required) {
    if (!values[name]) throw new Error(`missing --${name}`);
  }
  return values;
}

function isExecutable(path) {
  try {
    accessSync(path, constants.X_OK);
    return true;
  } catch {
    return false;
  }
}

// The browser the user set, else the first of the usual names on PATH.
export function findChromium() {
  if (process.env.NUVRA_CHROMIUM) return isExecutable(process.env.NUVRA_CHROMIUM) ? process.env.NUVRA_CHROMIUM : null;
  const names = ["chromium", "chromium-browser", "chromium-headless-shell", "google-chrome", "google-chrome-stable"];
  for (const directory of (process.env.PATH ?? "").split(delimiter)) {
    for (const name of names) {
      if (directory && isExecutable(join(directory, name))) return join(directory, name);
    }
  }
  return null;
}

// Launches Chromium, or ends the test as skipped where there is none.
export async function launchBrowser(options) {
  const executablePath = findChromium();
  if (!executablePath) {
    console.log("skipped: no Chromium found (set NUVRA_CHROMIUM or put chromium on PATH)");
    process.exit(SKIPPED);
  }
  const puppeteer = createRequire(join(options.modules, "resolve-from-here.js"))("puppeteer-core");
  // Puppeteer starts Chromium with a fresh profile of its own and removes it afterwards.
  const args = [
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
  ];
  // Chromium refuses to start as root with its sandbox; users are not root and keep it.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath, headless: true, args });
}

export function pageUrl(options, fragment = "") {
  return pathToFileURL(join(options.site, "index.html")).href + fragment;
}

// A new tab on the page, its console errors, uncaught exceptions and failed requests collected
// in `problems`, every address it asked for in `requests`; resolves once the first run of the
// assembler has shown its status.
export async function openPage(browser, options, { fragment = "", viewport = { width: 1280, height: 800 } } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const problems = [];
  const requests = [];
  page.on("request", (request) => requests.push(request.url()));
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(`console: ${message.text()}`);
  });
  page.on("pageerror", (error) => problems.push(`exception: ${error.message}`));
  page.on("requestfailed", (request) => problems.push(`request failed: ${request.url()}`));
  await page.goto(pageUrl(options, fragment));
  await page.waitForFunction(() => document.getElementById("status").dataset.runs !== undefined, { timeout: 10000 });
  return { page, problems, requests };
}

// Runs `action` (a click, a key) and waits until the page has finished the run it starts.
export async function runAndWait(page, action) {
  const runs = () => page.$eval("#status", (status) => Number(status.dataset.runs ?? 0));
  const before = await runs();
  await action();
  await page.waitForFunction(
    (count) => Number(document.getElementById("status").dataset.runs ?? 0) > count,
    { timeout: 10000 },
    before,
  );
}

export async function pressCtrlEnter(page) {
  await page.keyboard.down("Control");
  await page.keyboard.press("Enter");
  await page.keyboard.up("Control");
}

// What the page shows of its last run: the transcript, the messages, the status line and each
// file offered for download, with the bytes of the download.
export async function shownRun(page) {
  const shown = await page.evaluate(async () => {
    const links = [...document.querySelectorAll("#files a")];
    const files = await Promise.all(
      links.map(async (link) => {
        const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
        let binary = "";
        for (const byte of bytes) binary += String.fromCharCode(byte);
        return { name: link.download, data: btoa(binary) };
      }),
    );
    return {
      transcript: document.getElementById("transcript").textContent,
      messages: [...document.querySelectorAll("#messages li")].map((item) => item.textContent),
      status: document.getElementById("status").textContent,
      files,
    };
  });
  shown.files = shown.files.map((file) => ({ name: file.name, bytes: Buffer.from(file.data, "base64") }));
  return shown;
}

export function sha256(bytes) {
  return createHash("sha256").update(bytes).digest("hex");
}

// The fragment of a link that holds `source` (a string, or its bytes) under the command tail
// `tail`, as the page writes it.
export function fragmentFor(tail, source) {
  const data = deflateRawSync(typeof source === "string" ? Buffer.from(source) : source).toString("base64url");
  return `#${new URLSearchParams({ name: tail, source: data })}`;
}

// `nuvrasm TAIL` run natively in a fresh directory holding the source (named as a user would
// name it for that tail) and the template: its standard output, standard error, exit status and
// every file it wrote.
export function assembleNatively(options, tail, source) {
  const directory = mkdtempSync(join(tmpdir(), "nuvra-native-"));
  try {
    const trimmed = tail.replace(/^ +/, "");
    const sourceName = trimmed.toLowerCase().endsWith(".nvx") ? trimmed : `${trimmed}.nvx`;
    const inputs = new Set([sourceName, "nuvrasm.dat"]);
    if (sourceName.includes("/")) mkdirSync(join(directory, sourceName, ".."), { recursive: true });
    writeFileSync(join(directory, sourceName), source);
    writeFileSync(join(directory, "nuvrasm.dat"), readFileSync(options.template));
    const run = spawnSync(join(options.native, "nuvrasm"), tail === "" ? [] : [tail], { cwd: directory });
    const files = new Map();
    for (const entry of readdirSync(directory, { withFileTypes: true })) {
      if (entry.isFile() && !inputs.has(entry.name)) files.set(entry.name, readFileSync(join(directory, entry.name)));
    }
    return { standardOutput: run.stdout, standardError: run.stderr, status: run.status, files };
  } finally {
    rmSync(directory, { recursive: true, force: true });
  }
}

// `nuvradbg NAME` run natively on the .coe bytes with `keys` as its standard input (a script):
// its standard output and exit status. `before` are options before the name; `log` the listing
// placed beside the .coe file.
export function debugNatively(options, name, coe, keys, { before = [], log = null } = {}) {
  const directory = mkdtempSync(join(tmpdir(), "nuvra-native-"));
  try {
    writeFileSync(join(directory, `${name}.coe`), coe);
    if (log) writeFileSync(join(directory, `${name}.log`), log);
    const run = spawnSync(join(options.native, "nuvradbg"), [...before, name], { cwd: directory, input: keys, timeout: 60000 });
    return { standardOutput: run.stdout.toString("utf8"), status: run.status };
  } finally {
    rmSync(directory, { recursive: true, force: true });
  }
}
