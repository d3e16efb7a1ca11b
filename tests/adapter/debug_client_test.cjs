// nuvradap driven by a client that is not ours: the protocol test support of the VS Code
// project, on the examples and on small sources of the test's own.
const test = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const { debugClient, example, scratch, setting } = require("./dap_test_support.cjs");

const nested = example("nested.nvx");
const interrupt = example("interrupt.nvx");
const thermostat = example("thermostat.nvx");

async function withClient(body) {
  const client = debugClient();
  await client.start();
  try {
    await body(client);
  } finally {
    await client.stop();
  }
}

// Launched and configured, stopped before the first instruction.
async function stoppedAtEntry(client, args) {
  await Promise.all([
    client.configurationSequence(),
    client.launch({ stopOnEntry: true, ...args }),
    client.assertStoppedLocation("entry", { line: args.line }),
  ]);
}

async function frames(client) {
  return (await client.stackTraceRequest({ threadId: 1 })).body.stackFrames;
}

async function variables(client, scope) {
  const frameId = (await frames(client))[0].id;
  const scopes = (await client.scopesRequest({ frameId })).body.scopes;
  const reference = scopes.find((s) => s.name === scope).variablesReference;
  const list = (await client.variablesRequest({ variablesReference: reference })).body.variables;
  return { reference, values: Object.fromEntries(list.map((v) => [v.name, v.value])) };
}

async function step(client, request, reason, line) {
  const [, stopped] = await Promise.all([request, client.assertStoppedLocation(reason, { line })]);
  return stopped;
}

test("every kind of step through nested calls", () =>
  withClient(async (client) => {
    await stoppedAtEntry(client, { program: nested, line: 9 });
    await step(client, client.stepInRequest({ threadId: 1 }), "step", 10);
    await step(client, client.stepInRequest({ threadId: 1 }), "step", 15); // into times10
    await step(client, client.stepInRequest({ threadId: 1 }), "step", 16);
    await step(client, client.nextRequest({ threadId: 1 }), "step", 17); // over CALL times4
    assert.equal((await variables(client, "Registers")).values.s0, "0C"); // 3 * 4
    await step(client, client.stepOutRequest({ threadId: 1 }), "step", 11); // back after CALL times10
    assert.equal((await variables(client, "Registers")).values.s0, "1E");
    assert.equal((await frames(client)).length, 1);
  }));

test("a breakpoint by line, and the call stack three calls deep", () =>
  withClient(async (client) => {
    await client.hitBreakpoint({ program: nested }, { path: nested, line: 27 });
    const stack = await frames(client);
    assert.deepEqual(
      stack.map((f) => [f.name, f.line, f.instructionPointerReference]),
      [
        ["double", 27, "0x0C"],
        ["times4", 22, "0x09"],
        ["times10", 16, "0x05"],
        ["start", 10, "0x01"],
      ],
    );
    assert.ok(stack.every((f) => f.source.path === nested));
    // Step over a RETURN is one step; step out of times4 meets the breakpoint in double again.
    await step(client, client.nextRequest({ threadId: 1 }), "step", 28);
    await step(client, client.stepInRequest({ threadId: 1 }), "step", 23);
    await step(client, client.stepOutRequest({ threadId: 1 }), "breakpoint", 27);
    await client.setBreakpointsRequest({ source: { path: nested }, breakpoints: [] });
    await step(client, client.stepOutRequest({ threadId: 1 }), "step", 24);
    await step(client, client.stepOutRequest({ threadId: 1 }), "step", 17);
  }));

test("breakpoints move down to an instruction; past the last none is set", () =>
  withClient(async (client) => {
    await client.launch({ program: nested });
    const answer = await client.setBreakpointsRequest({
      source: { path: nested },
      breakpoints: [{ line: 13 }, { line: 21 }, { line: 28 }, { line: 29 }, { line: 500 }],
    });
    const [empty, comment, last, past, far] = answer.body.breakpoints;
    assert.deepEqual([empty.verified, empty.line], [true, 15]);
    assert.deepEqual([comment.verified, comment.line], [true, 22]);
    assert.deepEqual([last.verified, last.line], [true, 28]);
    assert.equal(past.verified, false);
    assert.ok(past.message);
    assert.equal(far.verified, false);
  }));

test("a breakpoint at the first instruction stops before it runs; a step onto one says breakpoint", () =>
  withClient(async (client) => {
    await client.hitBreakpoint({ program: nested }, { path: nested, line: 9 });
    assert.equal((await variables(client, "Registers")).values.s0, "00");
    await client.setBreakpointsRequest({ source: { path: nested }, breakpoints: [{ line: 9 }, { line: 10 }] });
    await step(client, client.stepInRequest({ threadId: 1 }), "breakpoint", 10);
  }));

test("step out at the outermost level goes on to the next breakpoint", () =>
  withClient(async (client) => {
    await stoppedAtEntry(client, { program: nested, line: 9 });
    await client.setBreakpointsRequest({ source: { path: nested }, breakpoints: [{ line: 11 }] });
    await step(client, client.stepOutRequest({ threadId: 1 }), "breakpoint", 11);
  }));

test("an interrupt forced while paused, and one given at launch", () =>
  withClient(async (client) => {
    await stoppedAtEntry(client, { program: interrupt, line: 12 });
    for (const line of [13, 14, 15]) await step(client, client.stepInRequest({ threadId: 1 }), "step", line);
    await client.evaluateRequest({ expression: "interrupt", context: "repl" });
    await step(client, client.stepInRequest({ threadId: 1 }), "step", 27); // RL s1 runs, then address FF
    const stack = await frames(client);
    assert.deepEqual(
      stack.map((f) => [f.name, f.line, f.instructionPointerReference]),
      [
        ["interrupt", 27, "0xFF"],
        ["interrupt", 16, "0x04"], // where the main loop goes on
      ],
    );
    await step(client, client.stepInRequest({ threadId: 1 }), "step", 19); // JUMP isr
    await step(client, client.stepOutRequest({ threadId: 1 }), "step", 16); // RETURNI ENABLE
  }).then(() =>
    withClient(async (client) => {
      await client.hitBreakpoint({ program: interrupt, interrupts: [5] }, { path: interrupt, line: 19 });
      const stack = await frames(client);
      assert.equal(stack.length, 2);
      assert.equal(stack[1].name, "interrupt");
    }),
  ));

test("registers and flags set between steps; bad values refused and nothing changes", () =>
  withClient(async (client) => {
    await stoppedAtEntry(client, { program: nested, line: 9 });
    await step(client, client.stepInRequest({ threadId: 1 }), "step", 10);
    const registers = await variables(client, "Registers");
    assert.equal(Object.keys(registers.values).length, 16);
    assert.equal(registers.values.sF, "00");
    const set = await client.setVariableRequest({ variablesReference: registers.reference, name: "s0", value: "0a" });
    assert.equal(set.body.value, "0A");
    for (const bad of ["1G", "100", "", "x"]) {
      await assert.rejects(
        client.setVariableRequest({ variablesReference: registers.reference, name: "s0", value: bad }),
        /hex digits/,
      );
    }
    assert.equal((await variables(client, "Registers")).values.s0, "0A");
    await step(client, client.nextRequest({ threadId: 1 }), "step", 11);
    assert.equal((await variables(client, "Registers")).values.s0, "64"); // 10 * 10

    const flags = await variables(client, "Flags");
    assert.deepEqual(flags.values, { CARRY: "0", ZERO: "0", INTERRUPT_ENABLED: "0" });
    await client.setVariableRequest({ variablesReference: flags.reference, name: "ZERO", value: "1" });
    await assert.rejects(
      client.setVariableRequest({ variablesReference: flags.reference, name: "CARRY", value: "2" }),
      /0 or 1/,
    );
    assert.deepEqual((await variables(client, "Flags")).values, { CARRY: "0", ZERO: "1", INTERRUPT_ENABLED: "0" });
    const evaluated = await client.evaluateRequest({ expression: "times4", context: "watch" });
    assert.equal(evaluated.body.result, "0x09");
    assert.equal((await client.evaluateRequest({ expression: "ZERO", context: "hover" })).body.result, "1");
  }));

test("port lines, values given while paused, and the INPUT that finds no value", () =>
  withClient(async (client) => {
    const lines = [];
    client.on("output", (event) => lines.push([event.body.category, event.body.output]));
    const firstStop = client.waitForEvent("stopped");
    await Promise.all([client.configurationSequence(), client.launch({ program: thermostat, inputs: { 10: ["3f"] } })]);
    const stopped = await firstStop;
    assert.equal(stopped.body.reason, "exception");
    assert.equal(stopped.body.text, "no value left for port 10");
    assert.equal((await frames(client))[0].line, 10);
    assert.deepEqual(lines, [
      ["stdout", "INPUT 10 3F\n"],
      ["stdout", "OUTPUT 20 FF\n"],
    ]);
    assert.deepEqual((await variables(client, "Ports")).values, { "out 20": "FF", "in 10": "" });

    await client.evaluateRequest({ expression: "in 10=41,40", context: "repl" });
    assert.deepEqual((await variables(client, "Ports")).values, { "out 20": "FF", "in 10": "41,40" });
    const again = client.waitForEvent("stopped");
    await client.continueRequest({ threadId: 1 });
    assert.equal((await again).body.text, "no value left for port 10");
    assert.deepEqual(lines.slice(2), [
      ["stdout", "INPUT 10 41\n"],
      ["stdout", "OUTPUT 20 00\n"],
      ["stdout", "INPUT 10 40\n"],
      ["stdout", "OUTPUT 20 00\n"],
    ]);

    const exited = client.waitForEvent("exited");
    const terminated = client.waitForEvent("terminated");
    await client.continueRequest({ threadId: 1 });
    assert.equal((await exited).body.exitCode, 3);
    await terminated;
    assert.deepEqual(lines.at(-1), ["stderr", "no value left for port 10\n"]);
  }));

test("pause of an endless run, and a breakpoint set while it runs", () =>
  withClient(async (client) => {
    await stoppedAtEntry(client, { program: nested, line: 9 });
    await client.continueRequest({ threadId: 1 });
    await new Promise((resolve) => setTimeout(resolve, 200));
    await step(client, client.pauseRequest({ threadId: 1 }), "pause", 12); // done: JUMP done
    assert.equal((await variables(client, "Registers")).values.s0, "1E");
    await client.continueRequest({ threadId: 1 });
    await new Promise((resolve) => setTimeout(resolve, 100));
    await step(client, client.setBreakpointsRequest({ source: { path: nested }, breakpoints: [{ line: 12 }] }),
      "breakpoint", 12);
  }));

test("warnings stop where asked, and the stack trace says where return addresses were lost", () => {
  const files = scratch({ "deep.nvx": "start: CALL start\n" });
  return withClient(async (client) => {
    const program = files.path("deep.nvx");
    const first = client.waitForEvent("stopped");
    await Promise.all([
      client.waitForEvent("initialized").then(async () => {
        await client.setExceptionBreakpointsRequest({ filters: ["warnings"] });
        await client.configurationDone();
      }),
      client.launch({ program }),
    ]);
    let stopped = await first;
    assert.equal(stopped.body.reason, "exception");
    assert.equal(stopped.body.text, "Stack has become full and has rolled over");
    assert.equal((await frames(client)).length, 17); // 16 return addresses, none lost yet
    const next = client.waitForEvent("stopped");
    await client.continueRequest({ threadId: 1 });
    stopped = await next;
    const stack = await frames(client);
    assert.equal(stack.length, 18);
    assert.equal(stack.at(-1).name, "(older return addresses lost)");
  }).finally(files.remove);
});

test("a ROM image: instruction breakpoints and disassembly, no source", () => {
  const files = scratch();
  execFileSync("cp", [nested, setting("NUVRA_TEMPLATE"), files.dir]);
  execFileSync(setting("NUVRASM"), ["nested"], { cwd: files.dir, stdio: "ignore" });
  return withClient(async (client) => {
    const rom = files.path("nested.coe");
    await Promise.all([
      client.waitForEvent("initialized").then(async () => {
        const lines = await client.setBreakpointsRequest({ source: { path: rom }, breakpoints: [{ line: 3 }] });
        assert.equal(lines.body.breakpoints[0].verified, false);
        const answer = await client.customRequest("setInstructionBreakpoints", { breakpoints: [{ instructionReference: "0x0C" }] });
        assert.equal(answer.body.breakpoints[0].verified, true);
        await client.configurationDone();
      }),
      client.launch({ program: rom }),
      client.waitForEvent("stopped").then((event) => assert.equal(event.body.reason, "instruction breakpoint")),
    ]);
    const stack = await frames(client);
    assert.deepEqual(
      stack.map((f) => f.instructionPointerReference),
      ["0x0C", "0x09", "0x05", "0x01"],
    );
    assert.ok(stack.every((f) => f.source === undefined));
    const listing = await client.disassembleRequest({ memoryReference: "0x00", instructionCount: 3 });
    assert.deepEqual(
      listing.body.instructions.map((i) => [i.address, i.instruction]),
      [
        ["0x00", "LOAD s0,03"],
        ["0x01", "CALL 04"],
        ["0x02", "OUTPUT s0,30"],
      ],
    );
  }).finally(files.remove);
});

test("disassembly of a source names call and jump targets by their labels", () =>
  withClient(async (client) => {
    await stoppedAtEntry(client, { program: nested, line: 9 });
    const listing = await client.disassembleRequest({ memoryReference: "0x01", instructionOffset: -1, instructionCount: 4 });
    assert.deepEqual(
      listing.body.instructions.map((i) => [i.address, i.instruction, i.line]),
      [
        ["0x00", "LOAD s0,03", 9],
        ["0x01", "CALL times10", 10],
        ["0x02", "OUTPUT s0,30", 11],
        ["0x03", "JUMP done", 12],
      ],
    );
  }));

test("a source that does not assemble fails the launch with the line of its first error", async () => {
  const files = scratch({
    "crlf.nvx": "start: LOAD s0, 01\r\n\r\n        FROB s0\r\n",
    "cr.nvx": "start: LOAD s0, 01\r; a comment\r        FROB s0\r",
  });
  try {
    for (const name of ["crlf.nvx", "cr.nvx"]) {
      await withClient(async (client) => {
        await client.initializeRequest();
        await assert.rejects(client.launchRequest({ program: files.path(name) }), /^Error: 3: /);
      });
    }
  } finally {
    files.remove();
  }
});
