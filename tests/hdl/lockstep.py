#!/usr/bin/env python3
"""The processor in Verilog against nuvrasim, step by step.

The test bench lockstep_tb.v runs nuvra_system on a program and writes one JSON object per
retired step from the retirement port; nuvrasim runs the same program with the same port values
and the same forced interrupts and writes its trace (-t). Every step must agree in address,
word, registers, CARRY, ZERO, INTERRUPT_ENABLED, the stack pointer, the interrupt taken and the
port operation (port, value, direction) that the strobes showed. The bench itself checks the
timing (see its header) and prints a "TIMING:" line for each fault.

Cases: every example program; the directed programs beside this script (their first line names
the steps and the interrupts); images of words no group claims; random images from fixed seeds
(at least 5,000 steps and 20 interrupts taken each, counted here) and straight-line images over
random register values; and a reset in each clock of an OUTPUT, an INPUT and an interrupt's
entry, after which the run must start again as the debugger starts, and one once the call
stack's slots and the saved flags are filled, after which the first RETURNI finds them cleared.

Usage: lockstep.py icarus|verilator NUVRASM NUVRASIM SOURCE_DIR WORK_DIR
Exit status 77 when the simulator is not installed.
"""

import glob
import json
import os
import random
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_images  # noqa: E402

# Fixed seeds; an image that a loop without ENABLE INTERRUPT holds (seeds 2, 8 and 10) is left out
# since it cannot take the interrupts the run needs.
RANDOM_SEEDS = (1, 3, 4, 5, 6, 7, 9, 11, 12, 13)
STRAIGHT_SEEDS = range(101, 105)
RANDOM_STEPS = 6000
EXAMPLE_STEPS = 3000
KEYS = ["address", "word", "registers", "carry", "zero", "interrupt_enabled", "stack_pointer",
        "port", "value", "direction", "interrupt"]


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def run(command, cwd, check=True):
    result = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if check and result.returncode != 0:
        fail(f"{' '.join(command)} (in {cwd}) ended with {result.returncode}:\n"
             f"{result.stdout.decode(errors='replace')[-3000:]}")
    return result.stdout.decode(errors="replace")


class Bench:
    """The test bench, built once for one simulator."""

    def __init__(self, simulator, source, work):
        self.simulator = simulator
        hdl = os.path.join(source, "hdl")
        files = [os.path.join(source, "tests", "hdl", "lockstep_tb.v"),
                 os.path.join(hdl, "nuvra_system.v"), os.path.join(hdl, "nuvra_core.v"),
                 os.path.join(hdl, "program_rom.v")]
        build = os.path.join(work, "bench")
        os.makedirs(build, exist_ok=True)
        if simulator == "icarus":
            run(["iverilog", "-g2005", "-o", "lockstep.vvp"] + files, build)
            self.command = ["vvp", "-n", os.path.join(build, "lockstep.vvp")]
        else:
            run(["verilator", "--binary", "--top-module", "lockstep_tb", "-Wno-fatal", "-Wno-lint",
                 "-Wno-style", "--Mdir", "obj", "-o", "lockstep"] + files, build)
            self.command = [os.path.join(build, "obj", "lockstep")]

    def run(self, directory, steps, seed, reset=None):
        arguments = [f"+steps={steps}", f"+seed={seed}"]
        if reset:
            arguments += [f"+reset_step={reset[0]}", f"+reset_clock={reset[1]}"]
        log = run(self.command + arguments, directory)
        faults = [line for line in log.splitlines() if line.startswith("TIMING:")]
        if faults:
            fail(f"{directory}: the bench found timing faults:\n" + "\n".join(faults[:20]))
        if not re.search(r"^retired \d+ steps", log, re.M):
            fail(f"{directory}: the bench did not finish:\n{log[-2000:]}")
        with open(os.path.join(directory, "hardware.jsonl")) as f:
            return [json.loads(line) for line in f]


def input_value(port, k, seed):
    """What the bench gives the k-th INPUT from a port (see lockstep_tb.v)."""
    return (port * 151 + k * 29 + (k // 256) * 7 + seed) % 256


def reads_per_port(records):
    counts = {}
    for record in records:
        if record.get("direction") == "in":
            port = int(record["port"], 16)
            counts[port] = counts.get(port, 0) + 1
    return counts


def nuvrasim_trace(nuvrasim, directory, steps, seed, interrupts, reads):
    """nuvrasim's trace of the program in program.coe: the bench's port values (a few more than
    the core read, so a difference shows as a different step, not as values running out)."""
    with open(os.path.join(directory, "inputs.txt"), "w") as f:
        for port in range(256):
            values = [input_value(port, k, seed) for k in range(reads.get(port, 0) + 4)]
            f.write(f"{port:02X} " + " ".join(f"{v:02X}" for v in values) + "\n")
    command = [nuvrasim, "--no-log", "-n", str(steps), "--inputs", "inputs.txt", "-t", "trace.jsonl"]
    for step in interrupts:
        command += ["--interrupt", str(step)]
    result = subprocess.run(command + ["program"], cwd=directory, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    if result.returncode not in (0, 3):
        fail(f"{directory}: nuvrasim ended with {result.returncode}: {result.stderr.decode()}")
    with open(os.path.join(directory, "trace.jsonl")) as f:
        return [json.loads(line) for line in f]


def normalised(record):
    """The compared fields, hex in upper case, the interrupt mark false where it is absent."""
    out = {}
    for key in KEYS:
        value = record.get(key, False if key == "interrupt" else None)
        if isinstance(value, str):
            value = value.upper()
        elif isinstance(value, list):
            value = [v.upper() for v in value]
        out[key] = value
    return out


def compare(case, hardware, trace):
    for index, (core, model) in enumerate(zip(hardware, trace)):
        core, model = normalised(core), normalised(model)
        if core != model:
            differing = [key for key in KEYS if core[key] != model[key]]
            fail(f"{case}, step {index + 1}: {', '.join(differing)} differ\n"
                 f"  core:     {json.dumps(core)}\n  nuvrasim: {json.dumps(model)}")
    if len(hardware) != len(trace):
        fail(f"{case}: the core retired {len(hardware)} steps, nuvrasim traced {len(trace)}")


class Lockstep:
    def __init__(self, bench, nuvrasm, nuvrasim, source, work):
        self.bench, self.nuvrasm, self.nuvrasim = bench, nuvrasm, nuvrasim
        self.source, self.work = source, work

    def directory(self, case):
        directory = os.path.join(self.work, case)
        shutil.rmtree(directory, ignore_errors=True)
        os.makedirs(directory)
        return directory

    def image(self, case, words):
        directory = self.directory(case)
        program_images.write_mem(words, os.path.join(directory, "program.mem"))
        program_images.write_coe(words, "program", os.path.join(directory, "program.coe"))
        return directory

    def assembled(self, case, source_file):
        """The source assembled by nuvrasm: program.coe for nuvrasim, program.mem for the core."""
        directory = self.directory(case)
        shutil.copy(source_file, os.path.join(directory, "program.nvx"))
        shutil.copy(os.path.join(self.source, "data", "nuvrasm.dat"), directory)
        run([self.nuvrasm, "-q", "--mem", "program"], directory)
        return directory

    def check(self, case, directory, steps, interrupts, seed=0):
        """One run of each; returns nuvrasim's trace."""
        write_interrupts(directory, interrupts)
        hardware = self.bench.run(directory, steps, seed)
        trace = nuvrasim_trace(self.nuvrasim, directory, steps, seed, interrupts, reads_per_port(hardware))
        compare(case, hardware, trace)
        return trace

    def check_reset(self, case, directory, steps, interrupts, seed, reset_step, clock):
        """A reset in one clock of step reset_step: the steps before it, then the run again from
        its first step, as nuvrasim runs it from the start."""
        write_interrupts(directory, interrupts)
        records = self.bench.run(directory, steps, seed, (reset_step, clock))
        marks = [i for i, r in enumerate(records) if r.get("reset")]
        if len(marks) != 1:
            fail(f"{case}: {len(marks)} resets in the bench's output")
        before, after = records[:marks[0]], records[marks[0] + 1:]
        if len(before) != reset_step - 1:
            fail(f"{case}: {len(before)} steps retired before the reset, {reset_step - 1} expected")
        reads = reads_per_port(before)
        for port, count in reads_per_port(after).items():
            reads[port] = max(reads.get(port, 0), count)
        trace = nuvrasim_trace(self.nuvrasim, directory, max(steps, reset_step), seed, interrupts, reads)
        compare(f"{case} before the reset", before, trace[:len(before)])
        compare(f"{case} after the reset", after, trace[:steps])


def write_interrupts(directory, interrupts):
    with open(os.path.join(directory, "interrupts.mem"), "w") as f:
        f.writelines(f"{step:08X}\n" for step in sorted(interrupts))
        f.write("00000000\n")


def directed_header(path):
    """The first line of a directed program: "; lockstep: steps N interrupts A B ..."."""
    with open(path) as f:
        first = f.readline()
    found = re.match(r";\s*lockstep:\s*steps\s+(\d+)(?:\s+interrupts((?:\s+\d+)+))?", first)
    if not found:
        fail(f"{path}: the first line does not name the steps")
    return int(found.group(1)), [int(s) for s in (found.group(2) or "").split()]


def taken_interrupts(trace):
    return sum(1 for step in trace if step.get("interrupt"))


def main():
    if len(sys.argv) != 6 or sys.argv[1] not in ("icarus", "verilator"):
        sys.exit(__doc__)
    simulator, nuvrasm, nuvrasim, source, work = sys.argv[1:]
    tools = ["iverilog", "vvp"] if simulator == "icarus" else ["verilator"]
    for tool in tools:
        if not shutil.which(tool):
            print(f"SKIPPED: {tool} is not installed (Debian: {'iverilog' if simulator == 'icarus' else 'verilator'})")
            sys.exit(77)
    os.makedirs(work, exist_ok=True)
    lockstep = Lockstep(Bench(simulator, source, work), nuvrasm, nuvrasim, source, work)

    for example in sorted(glob.glob(os.path.join(source, "examples", "*.nvx")) +
                          glob.glob(os.path.join(source, "examples", "fpga", "*.nvx"))):
        name = os.path.splitext(os.path.basename(example))[0]
        directory = lockstep.assembled(f"example_{name}", example)
        trace = lockstep.check(name, directory, EXAMPLE_STEPS, list(range(40, EXAMPLE_STEPS, 97)), seed=len(name))
        print(f"example {name}: {len(trace)} steps agree, {taken_interrupts(trace)} interrupts")

    for program in sorted(glob.glob(os.path.join(source, "tests", "hdl", "programs", "*.nvx"))):
        name = os.path.splitext(os.path.basename(program))[0]
        steps, interrupts = directed_header(program)
        directory = lockstep.assembled(f"directed_{name}", program)
        trace = lockstep.check(name, directory, steps, interrupts, seed=7)
        if len(trace) != steps:
            fail(f"{name}: nuvrasim stopped after {len(trace)} of {steps} steps")
        print(f"directed {name}: {len(trace)} steps agree, {taken_interrupts(trace)} interrupts")

    images = program_images.unclaimed_images()
    for case, words, interrupts in images:
        lockstep.check(case, lockstep.image(case, words), 12, interrupts)
    print(f"{len(images)} images of unclaimed words agree")

    traces = {}
    for kind, seeds, make in (("random", RANDOM_SEEDS, program_images.random_image),
                              ("straight", STRAIGHT_SEEDS, program_images.straight_line_image)):
        for seed in seeds:
            case = f"{kind}_{seed}"
            interrupts = random_interrupts(seed)
            trace = lockstep.check(case, lockstep.image(case, make(seed)), RANDOM_STEPS, interrupts, seed)
            taken = taken_interrupts(trace)
            if len(trace) < 5000 or taken < 20:
                fail(f"{case}: {len(trace)} steps and {taken} interrupts taken; at least 5000 and 20 are needed")
            traces[case] = trace
            print(f"{case}: {len(trace)} steps agree, {taken} interrupts")

    # A reset in each clock of an OUTPUT, an INPUT and an interrupt's entry (the step at FF that
    # the interrupt leads to: its sampling clock, the acknowledgement, the execution).
    case, seed = "random_1", 1
    first = {}
    for step in traces[case][10:]:
        kind = "interrupt" if step.get("interrupt") else step.get("direction")
        if kind and kind not in first:
            first[kind] = step["step"]
    for kind, clocks in (("out", 2), ("in", 2), ("interrupt", 3)):
        if kind not in first:
            fail(f"{case} has no {kind} step after step 10 to reset in")
        for clock in range(clocks):
            lockstep.check_reset(f"{case}, a reset in clock {clock} of the {kind} step {first[kind]}",
                                 os.path.join(lockstep.work, case), 300, random_interrupts(seed), seed,
                                 first[kind], clock)
    print("a reset in every clock of an OUTPUT, an INPUT and an interrupt's entry: the run starts again")
    # A reset once the stack's slots are filled: the first RETURN after it reads a cleared slot.
    program = os.path.join(source, "tests", "hdl", "programs", "reset_stack.nvx")
    steps, interrupts = directed_header(program)
    lockstep.check_reset("reset_stack, a reset after the slots are filled", lockstep.assembled("reset_stack", program),
                         steps, interrupts, 0, steps - 1, 0)
    print("a reset clears the stack's slots and the saved flags")


def random_interrupts(seed):
    """About one step in twelve, from the image's seed."""
    return sorted(random.Random(seed * 7919).sample(range(1, RANDOM_STEPS), RANDOM_STEPS // 12))


if __name__ == "__main__":
    main()
