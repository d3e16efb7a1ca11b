// One debugger session in the module (web/bindings/debugger_entry.cpp), as `nuvradbg NAME` runs
// with its keys from a script: keys go into a queue that the session takes them from in order,
// at a key wait or, while it runs continuously, at the glance of the next step. Beside the keys:
// breakpoints, step over and out, edits of the shown step, and the frames of the call stack.

import { putInput, takeResults } from "./wasm.js";

const TEXT_SLOT = 0;
const PROGRAM_SLOT = 1;
const SOURCE_SLOT = 2;
const LISTING_SLOT = 3;
const VALUE_SLOT = 1;

export const Motion = Object.freeze({ stepOver: 0, stepOut: 1 });

export const Status = Object.freeze({ awaitingKey: 0, awaitingReply: 1, running: 2, ended: 3 });

const encoder = new TextEncoder();
const decoder = new TextDecoder();

export class DebugSession {
  // Loads `coe` as the file NAME.coe and runs the start-up and the first step. `source` (bytes)
  // gives the addresses their lines, `listing` (the .log's bytes) the breakpoint line its label.
  constructor(module, name, coe, source = new Uint8Array(), listing = new Uint8Array()) {
    this.module = module;
    this.pending = [];
    putInput(module, TEXT_SLOT, encoder.encode(name));
    putInput(module, PROGRAM_SLOT, coe);
    putInput(module, SOURCE_SLOT, source);
    putInput(module, LISTING_SLOT, listing);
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

  // The breakpoints, by address (0 to 255), replacing those before.
  setBreakpoints(addresses) {
    putInput(this.module, TEXT_SLOT, Uint8Array.from(addresses));
    return this.answered(this.module._nuvra_debug_breakpoints());
  }

  // Step over or out (Motion) from the step that awaits its key.
  move(motion) {
    return this.answered(this.module._nuvra_debug_move(motion));
  }

  // A register ("s0" to "sF") or flag ("CARRY", "ZERO", "INTERRUPT_ENABLED") of the shown step
  // set for the next; false where the value is refused.
  edit(name, value) {
    putInput(this.module, TEXT_SLOT, encoder.encode(name));
    putInput(this.module, VALUE_SLOT, encoder.encode(value));
    const status = this.module._nuvra_debug_edit();
    if (status < 0) return false;
    this.answered(status);
    return true;
  }

  // The call depth and the frames, innermost first: { kind, address, line, name }, address a
  // number, line a number or null.
  view() {
    this.module._nuvra_debug_view();
    const [depth, ...frames] = takeResults(this.module).map((bytes) => decoder.decode(bytes));
    return {
      depth: Number(depth ?? 0),
      frames: frames.map((text) => {
        const [, kind, address, line, name] = text.match(/^(\S+) (\S\S) (\d*) (.*)$/s);
        return { kind, address: parseInt(address, 16), line: line === "" ? null : Number(line), name };
      }),
    };
  }

  // The source line of each address (256 entries), null where none.
  lines() {
    this.module._nuvra_debug_lines();
    return takeResults(this.module).map((bytes) => (bytes.length === 0 ? null : Number(decoder.decode(bytes))));
  }

  exitStatus() {
    return this.module._nuvra_debug_exit_status();
  }

  steps() {
    return this.module._nuvra_debug_steps();
  }
}
