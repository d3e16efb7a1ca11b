// One run of the assembler in the module, as `nuvrasm TAIL` runs in a directory that holds the
// source (named for the tail) and the template.

import { putInput, takeResults } from "./wasm.js";

const TAIL_SLOT = 0;
const SOURCE_SLOT = 1;

const encoder = new TextEncoder();

// The standard-error lines that name a source line: "SOURCE:LINE: error: TEXT", and likewise
// warnings and the notes that explain the line before them.
const sourceDiagnostic = /^(.*?):(\d+): (error|warning|note): (.*)$/;

export function parseDiagnostics(text) {
  return text
    .split("\n")
    .filter((line) => line !== "")
    .map((line) => {
      const parts = sourceDiagnostic.exec(line);
      if (!parts) return { line: null, severity: "error", text: line };
      return { line: Number(parts[2]), severity: parts[3], text: line, message: parts[4] };
    });
}

// `source` holds the source file's bytes. The output files come in the order the run wrote them.
export function assemble(module, tail, source) {
  const started = performance.now();
  putInput(module, TAIL_SLOT, encoder.encode(tail));
  putInput(module, SOURCE_SLOT, source);
  const status = module._nuvra_assemble();
  const [standardOutput, standardError, ...named] = takeResults(module);
  const files = [];
  for (let i = 0; i + 1 < named.length; i += 2) {
    files.push({ name: new TextDecoder().decode(named[i]), bytes: named[i + 1] });
  }
  const milliseconds = performance.now() - started;
  const diagnostics = parseDiagnostics(new TextDecoder().decode(standardError));
  return { status, standardOutput, standardError, diagnostics, files, milliseconds };
}
