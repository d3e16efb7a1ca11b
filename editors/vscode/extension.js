// Starts nuvradap for each debug session of type "nuvra", and the language server nuvrals
// (nuvrals --stdio) for NVX documents: the programs named by the settings nuvra.adapterPath and
// nuvra.serverPath, found on PATH unless they are paths. A changed server path starts the server
// again.
const vscode = require("vscode");
const { LanguageClient, TransportKind } = require("vscode-languageclient/node");

let client;
let starting = Promise.resolve();

function setting(name, fallback) {
  return vscode.workspace.getConfiguration("nuvra").get(name) || fallback;
}

function startServer() {
  client = new LanguageClient(
    "nuvrals",
    "NUVRA language server",
    { command: setting("serverPath", "nuvrals"), transport: TransportKind.stdio },
    { documentSelector: [{ language: "nvx" }] },
  );
  // A server that cannot start is reported by the client itself; debugging still works.
  starting = client.start().catch(() => {});
  return starting;
}

async function stopServer() {
  const running = client;
  client = undefined;
  await starting;
  if (running && running.isRunning()) await running.stop();
}

function activate(context) {
  context.subscriptions.push(
    vscode.debug.registerDebugAdapterDescriptorFactory("nuvra", {
      createDebugAdapterDescriptor() {
        return new vscode.DebugAdapterExecutable(setting("adapterPath", "nuvradap"), []);
      },
    }),
    vscode.workspace.onDidChangeConfiguration(async (change) => {
      if (!change.affectsConfiguration("nuvra.serverPath")) return;
      await stopServer();
      await startServer();
    }),
  );
  return startServer();
}

function deactivate() {
  return stopServer();
}

module.exports = { activate, deactivate };
