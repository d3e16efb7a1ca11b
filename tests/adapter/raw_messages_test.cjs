// Bytes written to nuvradap as they stand: messages it cannot read are skipped with a word
// about them and it goes on; requests it cannot answer get an error response; the end of its
// input ends it with status 0. And its command line.
const test = require("node:test");
const assert = require("node:assert/strict");
const { spawn, spawnSync } = require("node:child_process");
const { readFileSync } = require("node:fs");
const { adapter, example } = require("./dap_test_support.cjs");

// The adapter on pipes, its messages parsed as they come.
function startAdapter() {
  const child = spawn(adapter, [], { stdio: ["pipe", "pipe", "inherit"] });
  const messages = [];
  const waiting = [];
  let buffer = Buffer.alloc(0);
  child.stdout.on("data", (data) => {
    buffer = Buffer.concat([buffer, data]);
    for (;;) {
      const end = buffer.indexOf("\r\n\r\n");
      if (end < 0) return;
      const length = Number(/Content-Length: (\d+)/.exec(buffer.subarray(0, end).toString())[1]);
      if (buffer.length < end + 4 + length) return;
      messages.push(JSON.parse(buffer.subarray(end + 4, end + 4 + length).toString()));
      buffer = buffer.subarray(end + 4 + length);
      for (const w of waiting.splice(0)) w();
    }
  });
  const exit = new Promise((resolve) => child.on("exit", (code) => resolve(code)));
  // The first message after those already looked at that `matches`.
  let seen = 0;
  async function next(matches) {
    for (;;) {
      while (seen < messages.length) {
        const message = messages[seen++];
        if (matches(message)) return message;
      }
      await new Promise((resolve, reject) => {
        waiting.push(resolve);
        setTimeout(() => reject(new Error("no message came")), 10000).unref();
      });
    }
  }
  const write = (bytes) => child.stdin.write(bytes);
  const framed = (body) => {
    const text = JSON.stringify(body);
    return `Content-Length: ${Buffer.byteLength(text)}\r\n\r\n${text}`;
  };
  return { child, exit, next, write, framed, messages };
}

const response = (seq) => (m) => m.type === "response" && m.request_seq === seq;
const important = (m) => m.type === "event" && m.event === "output" && m.body.category === "important";

test("bad messages are skipped with a word, and the adapter goes on", async () => {
  const dap = startAdapter();
  dap.write("X-Note: no length here\r\nAnother: header\r\n\r\n");
  assert.match((await dap.next(important)).body.output, /Content-Length/);
  dap.write("Content-Length: 9\r\n\r\n{\"seq\":1,");
  assert.match((await dap.next(important)).body.output, /not JSON/);
  dap.write(dap.framed({ seq: 2, type: "request", command: "initialize", arguments: { adapterID: "raw" } }));
  const initialized = await dap.next(response(2));
  assert.equal(initialized.success, true);
  assert.equal(initialized.body.supportsConfigurationDoneRequest, true);
  assert.deepEqual(
    initialized.body.exceptionBreakpointFilters.map((f) => f.filter),
    ["warnings"],
  );
  dap.child.stdin.end();
  assert.equal(await dap.exit, 0);
});

test("requests that cannot be answered get an error response that says why", async () => {
  const dap = startAdapter();
  const cases = [
    [{ command: "frobnicate" }, /unknown command 'frobnicate'/],
    [{ command: "stackTrace", arguments: { threadId: 1 } }, /launch/],
    [{ command: "continue", arguments: { threadId: 1 } }, /launch/],
    [{ command: "launch", arguments: {} }, /missing argument 'program'/],
    [{ command: "launch", arguments: { program: "/nonexistent/x.nvx" } }, /No such file/],
    [{}, /no command/],
  ];
  let seq = 10;
  for (const [request, why] of cases) {
    dap.write(dap.framed({ seq: ++seq, type: "request", ...request }));
    const answer = await dap.next(response(seq));
    assert.equal(answer.success, false, JSON.stringify(request));
    assert.match(answer.message, why);
  }
  // A launch that works after them; then a missing argument of a launched session.
  dap.write(dap.framed({ seq: 30, type: "request", command: "launch", arguments: { program: example("nested.nvx"), inputs: { "1": ["00"] } } }));
  assert.match((await dap.next(response(30))).message, /port '1'/);
  dap.write(dap.framed({ seq: 31, type: "request", command: "launch", arguments: { program: example("nested.nvx") } }));
  assert.equal((await dap.next(response(31))).success, true);
  dap.write(dap.framed({ seq: 32, type: "request", command: "variables", arguments: {} }));
  assert.match((await dap.next(response(32))).message, /missing argument 'variablesReference'/);
  dap.write(dap.framed({ seq: 33, type: "request", command: "disconnect" }));
  assert.equal((await dap.next(response(33))).success, true);
  assert.equal(await dap.exit, 0);
  assert.equal(dap.messages.at(-1).request_seq, 33); // nothing after the disconnect's response
});

test("disconnect during an endless run ends the adapter; terminate sends terminated first", async () => {
  const dap = startAdapter();
  const start = (seqBase) => {
    dap.write(dap.framed({ seq: seqBase, type: "request", command: "launch", arguments: { program: example("nested.nvx") } }));
    dap.write(dap.framed({ seq: seqBase + 1, type: "request", command: "configurationDone" }));
  };
  start(1);
  await dap.next(response(2));
  dap.write(dap.framed({ seq: 3, type: "request", command: "terminate" }));
  await dap.next(response(3));
  const exited = await dap.next((m) => m.event === "exited");
  assert.equal(exited.body.exitCode, 0);
  await dap.next((m) => m.event === "terminated");
  dap.write(dap.framed({ seq: 4, type: "request", command: "disconnect" }));
  await dap.next(response(4));
  assert.equal(await dap.exit, 0);

  const running = startAdapter();
  running.write(running.framed({ seq: 1, type: "request", command: "launch", arguments: { program: example("nested.nvx") } }));
  running.write(running.framed({ seq: 2, type: "request", command: "configurationDone" }));
  await running.next(response(2));
  running.write(running.framed({ seq: 3, type: "request", command: "disconnect" }));
  await running.next(response(3));
  assert.equal(await running.exit, 0);
  assert.ok(!running.messages.some((m) => m.event === "terminated" || m.event === "stopped"));
});

// Processor time a process has used, in clock ticks (user and system, from /proc).
function cpuTicks(pid) {
  const fields = readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
  return Number(fields[11]) + Number(fields[12]);
}

test("between requests nothing spins: a stopped session uses no processor time while it waits", async () => {
  const dap = startAdapter();
  dap.write(dap.framed({ seq: 1, type: "request", command: "launch", arguments: { program: example("nested.nvx"), stopOnEntry: true } }));
  dap.write(dap.framed({ seq: 2, type: "request", command: "configurationDone" }));
  await dap.next((m) => m.event === "stopped");
  const before = cpuTicks(dap.child.pid);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const used = cpuTicks(dap.child.pid) - before;
  assert.ok(used <= 2, `${used} clock ticks used while waiting for a request`);
  dap.child.stdin.end();
  assert.equal(await dap.exit, 0);
});

test("--help, --version and arguments it does not take", () => {
  const help = spawnSync(adapter, ["--help"], { encoding: "utf8" });
  assert.equal(help.status, 0);
  assert.match(help.stdout, /^Usage: nuvradap /);
  assert.match(help.stdout, /man nuvradap/);
  const version = spawnSync(adapter, ["--version"], { encoding: "utf8" });
  assert.equal(version.status, 0);
  assert.match(version.stdout, /^NUVRADAP - .* - version 1\.00\n$/);
  for (const [args, text] of [
    [["--frob"], "nuvradap: unknown option '--frob'\nTry 'nuvradap --help' for more information.\n"],
    [["prog.nvx"], "nuvradap: unexpected argument 'prog.nvx'\nTry 'nuvradap --help' for more information.\n"],
  ]) {
    const run = spawnSync(adapter, args, { encoding: "utf8", input: "" });
    assert.equal(run.status, 2);
    assert.equal(run.stdout, "");
    assert.equal(run.stderr, text);
  }
});
