// The packed VS Code extension (VS Code itself cannot run here): its files and the manifest an
// editor reads, the language for .nvx sources, the debugger type that starts nuvradap, and the
// language client packed with it, which starts nuvrals for NVX documents.
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const Module = require("node:module");
const { execFileSync } = require("node:child_process");

const vsix = process.env.NUVRA_VSIX;
const unzip = (...args) => execFileSync("unzip", [...args], { encoding: "utf8", maxBuffer: 1 << 24 });
const member = (name) => unzip("-p", vsix, name);
const manifest = JSON.parse(member("extension/package.json"));
const packedClient = JSON.parse(member("extension/node_modules/vscode-languageclient/package.json"));

test("the package holds the extension's files and its runtime npm packages only", () => {
  const names = unzip("-Z1", vsix).split("\n").filter(Boolean);
  for (const name of ["extension.vsixmanifest", "extension/package.json", "extension/extension.js",
    "extension/language-configuration.json", "extension/node_modules/vscode-jsonrpc/package.json",
    "extension/node_modules/vscode-languageserver-protocol/package.json"]) {
    assert.ok(names.includes(name), name);
  }
  for (const tool of ["@vscode/vsce", "@vscode/debugadapter-testsupport"]) {
    assert.ok(!names.some((name) => name.startsWith(`extension/node_modules/${tool}/`)), tool);
  }
  const identity = /<Identity [^>]*>/.exec(member("extension.vsixmanifest"))[0];
  assert.match(identity, /Id="nuvra"/);
  assert.match(identity, /Version="1\.0\.0"/);
  assert.match(identity, /Publisher="nuvra"/);
});

test("the manifest gives the NVX language and the nuvra debugger type", () => {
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

test("the manifest starts the language client on NVX documents, with the server's path a setting", () => {
  assert.ok(manifest.activationEvents.includes("onLanguage:nvx"));
  const serverPath = manifest.contributes.configuration.properties["nuvra.serverPath"];
  assert.equal(serverPath.type, "string");
  assert.equal(serverPath.default, "nuvrals");
  // Pinned exactly, and the packed client is that one.
  assert.match(manifest.dependencies["vscode-languageclient"], /^\d+\.\d+\.\d+$/);
  assert.equal(packedClient.version, manifest.dependencies["vscode-languageclient"]);
});

// The editor's API, made up where the language client does not need it: every name is a callable
// class whose results are again such values. What the client hands the editor for a document is
// real: its ranges, diagnostics and the collection they are set in, and a token never cancelled.
function editorApi(version, serverPath, document) {
  const madeUp = (name) =>
    new Proxy(function () {}, {
      get(target, key) {
        if (key === "then") return undefined;
        if (key === Symbol.iterator) return function* () {};
        if (key === Symbol.toPrimitive) return () => name;
        if (!(key in target)) target[key] = madeUp(`${name}.${String(key)}`);
        return target[key];
      },
      apply: () => madeUp(`${name}()`),
      construct: () => madeUp(`new ${name}`),
    });
  const api = madeUp("vscode");
  let published;
  const diagnostics = new Promise((resolve) => (published = resolve));
  Object.assign(api, {
    version,
    Range: class {
      constructor(startLine, startCharacter, endLine, endCharacter) {
        Object.assign(this, { startLine, startCharacter, endLine, endCharacter });
      }
    },
    Diagnostic: class {
      constructor(range, message, severity) {
        Object.assign(this, { range, message, severity });
      }
    },
    DiagnosticSeverity: { Error: 0, Warning: 1, Information: 2, Hint: 3 },
    Uri: { parse: (text) => ({ toString: () => text }) },
    CancellationTokenSource: class {
      token = { isCancellationRequested: false, onCancellationRequested: () => ({ dispose() {} }) };
      cancel() {}
      dispose() {}
    },
  });
  api.workspace.getConfiguration = (section) => ({ get: (key) => (section === "nuvra" && key === "serverPath" ? serverPath : undefined) });
  api.workspace.workspaceFolders = undefined;
  api.workspace.textDocuments = [document];
  api.languages.match = (selector, candidate) =>
    selector.some((filter) => filter.language === candidate.languageId) ? 10 : 0;
  api.languages.createDiagnosticCollection = () => ({
    set: (uri, list) => String(uri) === String(document.uri) && published(list),
    clear() {},
    dispose() {},
  });
  return { api, diagnostics };
}

function unpacked() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "nuvra-vsix-"));
  unzip("-q", vsix, "-d", dir);
  return dir;
}

test("the packed extension starts nuvrals on an NVX document at the oldest VS Code it accepts",
  { skip: !process.env.NUVRALS && "nuvrals not built", timeout: 30000 }, async () => {
    const dir = unpacked();
    const source = "start: LOAD s0, 01\n       FROB s1\n";
    const document = {
      uri: { toString: () => "file:///tmp/faulty.nvx", fsPath: "/tmp/faulty.nvx", scheme: "file" },
      fileName: "/tmp/faulty.nvx",
      languageId: "nvx",
      version: 1,
      getText: () => source,
    };
    const oldest = /\d+\.\d+\.\d+/.exec(manifest.engines.vscode)[0];
    const { api, diagnostics } = editorApi(oldest, process.env.NUVRALS, document);
    const load = Module._load;
    Module._load = function (request, ...rest) {
      return request === "vscode" ? api : load.call(this, request, ...rest);
    };
    try {
      // The client refuses a VS Code older than its own engine range, so this also shows that the
      // pinned client fits the manifest's engine.
      const extension = require(path.join(dir, "extension", "extension.js"));
      await extension.activate({ subscriptions: [] });
      const list = await diagnostics;
      assert.ok(list.length > 0);
      for (const diagnostic of list) {
        assert.equal(diagnostic.range.startLine, 1, "the row with the unknown instruction");
        assert.equal(diagnostic.severity, api.DiagnosticSeverity.Error);
        assert.equal(diagnostic.source, "nuvrasm");
      }
      await extension.deactivate();
    } finally {
      Module._load = load;
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
