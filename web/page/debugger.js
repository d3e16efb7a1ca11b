// One debugger session in the module (web/bindings/debugger_entry.cpp), as `nuvradbg NAME` runs
// with its keys from a script: keys go into a queue that the session takes them from in order,
// at a key wait or, while it runs continuously, at the glance of the next step.

import { putInput, takeResults } from "./wasm.js";

const TEXT_SLOT = 0;
const PROGRAM_SLOT = 1;

export const Status = Object.freeze({ awaitingKey: 0, awaitingReply: 1, running: 2, ended: 3 });

const encoder = new TextEncoder();

export class DebugSession {
  // Loads `coe` as the file NAME.coe and runs the start-up and the first step.
  constructor(module, name, coe) {
    this.module = module;
    this.pending = [];
    putInput(module, TEXT_SLOT, encoder.encode(name));
    putInput(module, PROGRAM_SLOT, coe);
    this.answered(module._nuvra_debug_start());
  }

  // Every call leaves the console text it produced; it is kept until output() takes it.
  answered(status) {
    const [console] = takeResults(this.module);
    if (console.length > 0) this.pending.push(console);
    this.status = status;
    return status;
  }

  // The console text since the last call of output(), as bytes.
  output() {
    const chunks = this.pending;
    this.pending = [];
    if (chunks.length === 1) return chunks[0];
    const bytes = new Uint8Array(chunks.reduce((total, chunk) => total + chunk.length, 0));
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  // A key typed: queued, then taken at once if a key is awaited.
  type(keyText) {
    putInput(this.module, TEXT_SLOT, encoder.encode(keyText));
    this.module._nuvra_debug_type();
    return this.proceed(0);
  }

  // A line typed at the INPUT prompt.
  reply(line) {
    putInput(this.module, TEXT_SLOT, encoder.encode(line));
    return this.answered(this.module._nuvra_debug_reply());
  }

  // Hands the queued keys to a waiting session and runs at most `maxSteps` continuous steps.
  proceed(maxSteps) {
    return this.answered(this.module._nuvra_debug_proceed(maxSteps));
  }

  exitStatus() {
    return this.module._nuvra_debug_exit_status();
  }

  steps() {
    return this.module._nuvra_debug_steps();
  }
}
