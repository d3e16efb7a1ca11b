// Starts nuvradap for each debug session of type "nuvra": the program named by the setting
// nuvra.adapterPath, found on PATH unless it is a path.
const vscode = require("vscode");

function activate(context) {
  context.subscriptions.push(
    vscode.debug.registerDebugAdapterDescriptorFactory("nuvra", {
      createDebugAdapterDescriptor() {
        const program = vscode.workspace.getConfiguration("nuvra").get("adapterPath") || "nuvradap";
        return new vscode.DebugAdapterExecutable(program, []);
      },
    }),
  );
}

function deactivate() {}

module.exports = { activate, deactivate };
