#!/usr/bin/env python3
"""Checks nuvrasim's trace step by step against the debugger's own display, and its waveform
as GTKWave's converters read it back.

For every example program (and a hand-made ROM image), nuvrasim runs a number of steps with
its port values and forced interrupts and writes a JSON Lines trace and a VCD. The same steps
are then taken in nuvradbg with a key script: S after every step (I where an interrupt was
forced), each INPUT's value on the line after the key that leads to it. Every step display of
the debugger (address, word, instruction text, the sixteen registers, the three flags) must be
the trace's object of that step. The VCD goes through vcd2fst and fst2vcd; the values the
round trip gives at each time must be those of the trace. And a run without trace or waveform,
which takes the fast path of plain steps, must print what the traced run printed, breaks,
interrupts and warnings included.

Usage: trace_against_debugger.py NUVRASM NUVRADBG NUVRASIM SOURCE_DIR WORK_DIR
"""

import json
import os
import re
import shutil
import subprocess
import sys

# name, nuvrasim options, steps to compare
CASES = [
    ("demo", [], 1200),
    ("counter", [], 1600),
    ("thermostat", ["-i", "10=30,4a,40,3F", "--inputs", "more.txt"], 60),
    ("nested", [], 40),
    ("interrupt", ["--interrupt", "12", "--interrupt", "40", "--interrupt", "41"], 90),
    ("handmade", ["--interrupt", "3"], 12),
]

# Words of a .coe that the assembler never writes: bytes that are not ASCII, which no group
# claims (so the step shows the instruction text before it and runs again), and a port of two
# characters that are no digits. The forced interrupt leaves the unclaimed word for FF.
HANDMADE = {0x00: "0A05", 0x01: "8030", 0x02: "\xe9\xe9\xe9\xe9", 0xFF: "E1zz"}

HEADLINE = re.compile(r"^ADDRESS = (..)    INSTRUCTION = (.*?)    (.*)$")
REGISTER = re.compile(r"s([0-9A-F])=(..)")
FLAGS = re.compile(r"^CARRY = (.)  ZERO = (.)  INTERRUPT_ENABLED = (.)$")


def fail(message):
    print(message)
    sys.exit(1)


def run(command, cwd, stdin=b"", expect=None):
    done = subprocess.run(command, cwd=cwd, input=stdin, capture_output=True, timeout=120)
    if expect is not None and done.returncode not in expect:
        fail(f"{' '.join(command)}: status {done.returncode}\n{done.stderr.decode('latin-1')}")
    return done


def handmade_coe():
    words = ["0000"] * 256
    for address, word in HANDMADE.items():
        words[address] = word
    lines = ["memory_initialization_radix=16;"] + ["header"] * 5
    for row in range(16):
        lines.append(", ".join(words[16 * row:16 * row + 16]) + ",")
    return ("\r\n".join(lines) + "\r\n").encode("latin-1")


def prepare(case, tools, source, work):
    directory = os.path.join(work, case)
    shutil.rmtree(directory, ignore_errors=True)
    os.makedirs(directory)
    if case == "handmade":
        with open(os.path.join(directory, "handmade.coe"), "wb") as f:
            f.write(handmade_coe())
        return directory
    shutil.copy(os.path.join(source, "examples", case + ".nvx"), directory)
    shutil.copy(os.path.join(source, "data", "nuvrasm.dat"), directory)
    with open(os.path.join(directory, "more.txt"), "w") as f:
        f.write("# more temperatures\n10 41 00   # cold\n10 ff\n")
    run([tools["nuvrasm"], case], directory, expect={0})
    return directory


def trace_of(case, options, steps, tools, directory):
    done = run([tools["nuvrasim"], *options, "-n", str(steps), "-t", "trace.jsonl", "--vcd", "run.vcd", case],
               directory, expect={0, 3})
    for stops in ([], ["-b", "01"], ["-b", "FF", "--stop-on-warning"]):
        traced = run([tools["nuvrasim"], *options, *stops, "-n", str(steps), "-t", "other.jsonl", case], directory)
        plain = run([tools["nuvrasim"], *options, *stops, "-n", str(steps), case], directory)
        if (plain.returncode, plain.stdout, plain.stderr) != (traced.returncode, traced.stdout, traced.stderr):
            fail(f"{case} {' '.join(stops)}: without a trace the run printed\n{plain.stdout.decode('latin-1')}"
                 f"{plain.stderr.decode('latin-1')}with one\n{traced.stdout.decode('latin-1')}"
                 f"{traced.stderr.decode('latin-1')}")
    with open(os.path.join(directory, "trace.jsonl"), encoding="utf-8") as f:
        trace = [json.loads(line) for line in f]
    if done.returncode == 0 and len(trace) != steps:
        fail(f"{case}: {len(trace)} trace objects for {steps} steps")
    return trace


def key_script(trace, options):
    """The keys that take the debugger through the traced steps, with the INPUT values."""
    interrupts = {int(options[i + 1]) for i, o in enumerate(options) if o == "--interrupt"}
    script = b""
    for index, step in enumerate(trace):
        if index > 0:
            script += b"I" if step["step"] - 1 in interrupts else b"S"
        if step.get("direction") == "in":
            script += step["value"].encode() + b"\n"
    return script


def displays(console):
    lines = console.decode("latin-1").split("\n")
    found = []
    for i, line in enumerate(lines):
        headline = HEADLINE.match(line)
        if not headline or i + 5 >= len(lines) or not lines[i + 2].startswith("s0="):
            continue  # the headline an INPUT prints before its prompt
        registers = REGISTER.findall(lines[i + 2] + "  " + lines[i + 3])
        flags = FLAGS.match(lines[i + 5])
        if len(registers) != 16 or not flags:
            fail(f"an unreadable step display at console line {i + 1}: {line}")
        found.append({
            "address": headline.group(1),
            "word": headline.group(2),
            "text": headline.group(3),
            "registers": [value for _, value in registers],
            "carry": int(flags.group(1)),
            "zero": int(flags.group(2)),
            "interrupt_enabled": int(flags.group(3)),
        })
    return found


def compare_with_debugger(case, trace, options, tools, directory):
    console = run([tools["nuvradbg"], case], directory, stdin=key_script(trace, options), expect={0}).stdout
    shown = displays(console)
    if len(shown) != len(trace):
        fail(f"{case}: the debugger showed {len(shown)} steps, the trace has {len(trace)}")
    for step, display in zip(trace, shown):
        for key, value in display.items():
            if step[key] != value:
                fail(f"{case}, step {step['step']}: {key} is {step[key]!r} in the trace, {value!r} in the debugger")


def read_back_vcd(directory):
    """The VCD after a round trip through GTKWave's FST converters: {time: {signal: bits}}."""
    run(["vcd2fst", "run.vcd", "run.fst"], directory, expect={0})
    text = run(["fst2vcd", "run.fst"], directory, expect={0}).stdout.decode("latin-1")
    names, values, changes, time = {}, {}, {}, None
    for line in text.splitlines():
        words = line.split()
        if not words:
            continue
        if words[0] == "$var":
            names[words[3]] = words[4]
        elif words[0].startswith("#"):
            time = int(words[0][1:])
        elif time is not None and words[0][0] in "b01xz":
            if words[0][0] == "b":
                code, bits = words[1], words[0][1:]
            else:
                code, bits = words[0][1:], words[0][0]
            values[names[code]] = bits
            changes[time] = dict(values)
    return changes


def bits_of(text, width):
    if all(c in "0123456789ABCDEF" for c in text) and len(text) * 4 == width:
        return format(int(text, 16), f"0{width}b")
    return "".join(format(int(c, 16), "04b") if c in "0123456789ABCDEF" else "xxxx" for c in text).ljust(width, "x")


def compare_with_waveform(case, trace, directory):
    changes = read_back_vcd(directory)
    times = sorted(changes)
    state = {}
    expected_port = {"port_id": "0" * 8, "out_port": "0" * 8, "in_port": "0" * 8}
    for step in trace:
        while times and times[0] <= step["step"]:
            state = changes[times.pop(0)]
        if "direction" in step:
            expected_port["port_id"] = bits_of(step["port"], 8)
            expected_port["out_port" if step["direction"] == "out" else "in_port"] = bits_of(step["value"], 8)
        expected = {
            "address": bits_of(step["address"], 8),
            "instruction": bits_of(step["word"], 16),
            "write_strobe": "1" if step.get("direction") == "out" else "0",
            "read_strobe": "1" if step.get("direction") == "in" else "0",
            "carry": str(step["carry"]),
            "zero": str(step["zero"]),
            "interrupt_enable": str(step["interrupt_enabled"]),
            "stack_pointer": format(step["stack_pointer"], "04b"),
            **expected_port,
        }
        for r, value in enumerate(step["registers"]):
            expected[f"s{r:X}"] = bits_of(value, 8)
        for signal, bits in expected.items():
            got = widened(state.get(signal, ""), len(bits))
            if got != bits:
                fail(f"{case}, time {step['step']}: {signal} is {got} in the waveform, {bits} in the trace")


def widened(bits, width):
    """A VCD vector written without its leading bits: 0 fills, x extends an x."""
    return bits.rjust(width, "x" if bits[:1] == "x" else "0")


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    tools = dict(zip(["nuvrasm", "nuvradbg", "nuvrasim"], sys.argv[1:4]))
    source, work = sys.argv[4], sys.argv[5]
    waveforms = shutil.which("vcd2fst") and shutil.which("fst2vcd")
    for case, options, steps in CASES:
        directory = prepare(case, tools, source, work)
        trace = trace_of(case, options, steps, tools, directory)
        compare_with_debugger(case, trace, options, tools, directory)
        if waveforms:
            compare_with_waveform(case, trace, directory)
        print(f"{case}: {len(trace)} steps agree")
    if not waveforms:
        print("SKIPPED: the waveform check needs vcd2fst and fst2vcd (Debian: gtkwave)")


if __name__ == "__main__":
    main()
