// The packed VS Code extension (VS Code itself cannot run here): its files and the manifest an
// editor reads, the language for .nvx sources and the debugger type that starts nuvradap.
const test = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");

const vsix = process.env.NUVRA_VSIX;
const unzip = (...args) => execFileSync("unzip", [...args], { encoding: "utf8", maxBuffer: 1 << 24 });
const member = (name) => unzip("-p", vsix, name);

test("the package holds the extension's files and no npm packages", () => {
  const names = unzip("-Z1", vsix).split("\n").filter(Boolean);
  for (const name of ["extension.vsixmanifest", "extension/package.json", "extension/extension.js",
    "extension/language-configuration.json"]) {
    assert.ok(names.includes(name), name);
  }
  assert.ok(!names.some((name) => name.includes("node_modules")));
  const identity = /<Identity [^>]*>/.exec(member("extension.vsixmanifest"))[0];
  assert.match(identity, /Id="nuvra"/);
  assert.match(identity, /Version="1\.0\.0"/);
  assert.match(identity, /Publisher="nuvra"/);
});

test("the manifest gives the NVX language and the nuvra debugger type", () => {
  const manifest = JSON.parse(member("extension/package.json"));
  assert.ok(manifest.engines.vscode);
  assert.equal(manifest.main, "./extension.js");
  const language = manifest.contributes.languages.find((l) => l.id === "nvx");
  assert.deepEqual(language.extensions, [".nvx"]);
  assert.equal(JSON.parse(member("extension/language-configuration.json")).comments.lineComment, ";");
  assert.deepEqual(manifest.contributes.breakpoints, [{ language: "nvx" }]);

  const debuggers = manifest.contributes.debuggers;
  assert.equal(debuggers.length, 1);
  const [nuvra] = debuggers;
  assert.equal(nuvra.type, "nuvra");
  assert.deepEqual(nuvra.languages, ["nvx"]);
  const launch = nuvra.configurationAttributes.launch;
  assert.deepEqual(launch.required, ["program"]);
  assert.deepEqual(Object.keys(launch.properties).sort(), ["inputs", "interrupts", "program", "stopOnEntry"]);
  assert.equal(launch.properties.stopOnEntry.type, "boolean");
  assert.equal(launch.properties.interrupts.type, "array");
  assert.equal(nuvra.initialConfigurations[0].type, "nuvra");
  assert.equal(nuvra.initialConfigurations[0].request, "launch");
  assert.ok(manifest.activationEvents.includes("onDebugResolve:nuvra"));
  assert.equal(manifest.contributes.configuration.properties["nuvra.adapterPath"].default, "nuvradap");
});
