// What the adapter's node tests share: the built programs and the npm packages from the
// environment CTest gives them, a DebugClient on the built nuvradap, scratch directories.
const { mkdtempSync, rmSync, writeFileSync } = require("node:fs");
const { tmpdir } = require("node:os");
const { join } = require("node:path");
const { createRequire } = require("node:module");

function setting(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the test through ctest`);
  return value;
}

const adapter = setting("NUVRADAP");
const examples = setting("NUVRA_EXAMPLES");
const modules = setting("NUVRA_NODE_MODULES");

function debugClient() {
  const { DebugClient } = createRequire(join(modules, "resolve-from-here.js"))("@vscode/debugadapter-testsupport");
  // DebugClient starts RUNTIME EXECUTABLE; env takes the adapter as the program to run, with no argument.
  const client = new DebugClient("/usr/bin/env", adapter, "nuvra");
  client.defaultTimeout = 10000;
  return client;
}

function example(name) {
  return join(examples, name);
}

// A fresh directory holding the given files; removed by the returned function.
function scratch(files = {}) {
  const dir = mkdtempSync(join(tmpdir(), "nuvradap-"));
  for (const [name, text] of Object.entries(files)) writeFileSync(join(dir, name), text);
  return { dir, path: (name) => join(dir, name), remove: () => rmSync(dir, { recursive: true, force: true }) };
}

module.exports = { adapter, debugClient, example, scratch, setting };
