#!/usr/bin/env python3
"""How long the built nuvradap takes to answer a pause, and a disconnect, while it runs an
endless loop (the ends of the slices it runs in). Steps per second: bench/debug_session_bench.

Usage: bench/adapter_latency.py [nuvradap, default build/default/bin/nuvradap] [runs, default 20]
Prints the median and worst time from writing the request to reading its stopped event (pause)
or seeing the process end (disconnect)."""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
adapter = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build/default/bin/nuvradap")
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
source = "loop: ADD s0, 01\n      JUMP loop\n"


class Adapter:
    def __init__(self, program):
        self.process = subprocess.Popen([adapter], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.seq = 0
        self.request("launch", {"program": program})
        self.request("configurationDone")

    def request(self, command, arguments=None):
        self.seq += 1
        body = json.dumps({"seq": self.seq, "type": "request", "command": command, "arguments": arguments or {}})
        self.process.stdin.write(b"Content-Length: %d\r\n\r\n%s" % (len(body), body.encode()))
        self.process.stdin.flush()

    def message(self):
        header = b""
        while not header.endswith(b"\r\n\r\n"):
            header += self.process.stdout.read(1)
        length = int(header.split(b":")[1].split(b"\r")[0])
        return json.loads(self.process.stdout.read(length))

    def until(self, matches):
        while not matches(message := self.message()):
            pass
        return message


with tempfile.TemporaryDirectory() as scratch:
    program = os.path.join(scratch, "loop.nvx")
    with open(program, "w") as f:
        f.write(source)
    pauses, disconnects = [], []
    for _ in range(runs):
        dap = Adapter(program)
        time.sleep(0.05)
        start = time.perf_counter()
        dap.request("pause")
        dap.until(lambda m: m.get("event") == "stopped")
        pauses.append(time.perf_counter() - start)
        dap.request("continue")
        time.sleep(0.05)
        start = time.perf_counter()
        dap.request("disconnect")
        dap.process.wait()
        disconnects.append(time.perf_counter() - start)
    ms = lambda values: "median %.2f ms, worst %.2f ms" % (statistics.median(values) * 1e3, max(values) * 1e3)
    print(f"pause in an endless loop:      {ms(pauses)} ({runs} runs)")
    print(f"disconnect in an endless loop: {ms(disconnects)} ({runs} runs)")
