#!/usr/bin/env python3
"""Writes the inputs that tools/compare_with_revision.sh runs through two builds.

Every case is a directory of the files a run starts with and a file `args` (the command
tail, one argument a line; empty for none), and for the debugger `keys`, its standard input.
A debugger or simulator case with a file `coe-from` takes the .coe file that the assembler case
of that name wrote, and a simulator case with `log-from` its listing too.

  asm/example-*       the example programs
  asm/fixture-*       every golden fixture source
  asm/largest, asm/long-run   the benchmark sources (bench/make_sources.py)
  asm/corpus-*        the assembler fuzz corpus (source and template)
  asm/generated-*     a few hundred generated sources, clean and failing, with a few templates
  asm/failing-*       a missing source or template, no tail, an empty source, too many lines ...
  dbg/example-*       the examples' .coe files with their key scripts
  dbg/failing-*       a missing file, too few lines, bad digits
  sim/example-*       nuvrasim on the examples: plain (the fast path), traced with a waveform,
                      forced interrupts, breaks, port values, stopping on a warning
  sim/long-run        the benchmark's long run to its OUTPUT, on the fast path
  sim/failing-*       a missing file, too few lines, bad digits, usage errors

Command tails hold letters and digits only and never --help or --version; no input is a
terminal.

Usage: make_comparison_inputs.py REPOSITORY OUTPUT_DIRECTORY [GENERATED_COUNT]
"""

import os
import random
import subprocess
import sys

SEPARATOR = b"\n%%nuvrasm.dat%%\n"


def write_case(root, name, files, args, keys=None, coe_from=None, log_from=None):
    case = os.path.join(root, name)
    os.makedirs(case)
    for file_name, data in files.items():
        with open(os.path.join(case, file_name), "wb") as out:
            out.write(data)
    with open(os.path.join(case, "args"), "w") as out:
        out.write("".join(arg + "\n" for arg in args))
    if keys is not None:
        with open(os.path.join(case, "keys"), "wb") as out:
            out.write(keys)
    if coe_from is not None:
        with open(os.path.join(case, "coe-from"), "w") as out:
            out.write(coe_from + "\n")
    if log_from is not None:
        with open(os.path.join(case, "log-from"), "w") as out:
            out.write(log_from + "\n")


def read(path):
    with open(path, "rb") as f:
        return f.read()


# Pieces of generated sources: every keyword, the operand forms, labels of all lengths (the
# long ones beyond any short-text bound), comments up to beyond 1 KiB, odd blanks and tabs.
DATA = ["LOAD", "AND", "OR", "XOR", "ADD", "ADDCY", "SUB", "SUBCY"]
SHIFTS = ["SR0", "SR1", "SRX", "SRA", "RR", "SL0", "SL1", "SLX", "SLA", "RL"]
CONDITIONS = ["Z", "NZ", "C", "NC"]


class Generator:
    def __init__(self, seed):
        self.r = random.Random(seed)
        self.labels = []
        self.constants = []

    def pick(self, items):
        return self.r.choice(items)

    def case(self, word):
        mode = self.r.random()
        if mode < 0.7:
            return word
        if mode < 0.85:
            return word.lower()
        return "".join(c.lower() if self.r.random() < 0.5 else c for c in word)

    def blank(self):
        return self.pick(["", " ", "  ", "\t", " \t ", "        "])

    def name(self, length=None):
        length = length or self.pick([1, 2, 3, 5, 7, 8, 12, 15, 16, 17, 24, 40])
        first = self.pick("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_")
        rest = "".join(self.pick("abcdefghijklmnopqrstuvwxyz_0123456789XYZ") for _ in range(length - 1))
        return first + rest

    def register(self):
        return self.case("s") + self.pick("0123456789ABCDEFabcdef")

    def hex_byte(self):
        text = "%02X" % self.r.randrange(256)
        return text.lower() if self.r.random() < 0.2 else text

    def comment(self):
        length = self.pick([0, 1, 5, 14, 15, 16, 17, 30, 60, 100, 300, 1100])
        return ";" + "".join(self.pick("abc XYZ 019;:,()\t") for _ in range(length))

    def operand_value(self):
        choice = self.r.random()
        if choice < 0.35:
            return self.hex_byte()
        if choice < 0.6:
            return self.register()
        if self.constants:
            return self.pick(self.constants)
        return self.hex_byte()

    def target(self):
        if self.labels and self.r.random() < 0.8:
            return self.pick(self.labels)
        return self.hex_byte()

    def instruction(self):
        kind = self.r.random()
        b = self.blank
        if kind < 0.45:
            return f"{self.case(self.pick(DATA))} {self.register()},{b()}{self.operand_value()}"
        if kind < 0.55:
            return f"{self.case(self.pick(SHIFTS))} {self.register()}"
        if kind < 0.65:
            port = self.pick([self.hex_byte(), "(" + self.register() + ")"] + self.constants[:3])
            return f"{self.case(self.pick(['INPUT', 'OUTPUT']))} {self.register()},{b()}{port}"
        if kind < 0.8:
            cond = self.pick(["", self.pick(CONDITIONS) + ","])
            return f"{self.case(self.pick(['JUMP', 'CALL']))} {cond}{b()}{self.target()}"
        if kind < 0.87:
            return self.case("RETURN") + self.pick(["", " " + self.pick(CONDITIONS)])
        if kind < 0.92:
            return self.case(self.pick(["ENABLE", "DISABLE"])) + " " + self.case("INTERRUPT")
        if kind < 0.95:
            return self.case("RETURNI") + " " + self.case(self.pick(["ENABLE", "DISABLE"]))
        return f"{self.case('PRELOAD')} {self.register()}, {self.hex_byte()}"

    def faulty(self):
        """A line that one of the checking passes rejects (or, now and then, lets through)."""
        return self.pick([
            "FOO s0, 01", "LOAD", "LOAD s0", "LOAD sG, 01", "LOAD x0, 01", "ADD s0 01",
            "RETURN X", "JUMP Q, there", "RETURNI ON", "ENABLE IT", "SR0 s0, 1", "SR0 sZ",
            "CONSTANT", "CONSTANT noval", "CONSTANT a b, 01", "CONSTANT good, 1", "CONSTANT good, XYZ",
            "ADDRESS 1", "ADDRESS GG", "ADDRESS 00, 01", "bad label: LOAD s0, 01", "x-y: ADD s0, 01",
            "LOAD s0, 1", "LOAD s0, undeclared", "LOAD s0, bad-name", "OUTPUT s0, (x1)", "OUTPUT s0, (sZ)",
            "JUMP nowhere", "INPUT s0, (s1", ":", "  :  ;", "PRELOAD s0", "LOAD s0, , 01",
        ])

    def line(self, faulty=False):
        parts = []
        kind = self.r.random()
        if kind < 0.08:
            return self.blank() + self.comment()
        if kind < 0.1:
            return self.blank()
        if kind < 0.3:
            label = self.name()
            self.labels.append(label)
            parts.append(self.blank() + label + self.blank() + ":" + self.blank())
        elif kind < 0.32:
            parts.append(self.name() + ":")
            return "".join(parts)
        parts.append(self.faulty() if faulty else self.instruction())
        if self.r.random() < 0.5:
            parts.append(self.blank() + self.comment())
        return "".join(parts) + self.pick(["", " ", "\t"])

    def program(self):
        self.labels = []
        self.constants = []
        lines = []
        for _ in range(self.r.choice([0, 1, 2, 3, 5, 10, 20])):
            name = self.name()
            self.constants.append(name)
            lines.append(f"{self.blank()}{self.case('CONSTANT')} {name},{self.blank()}{self.hex_byte()}")
        count = self.pick([1, 2, 5, 10, 30, 60, 120, 250, 262, 300, 610])
        fault_at = self.r.randrange(count) if self.r.random() < 0.4 else -1
        for i in range(count):
            if i == count // 2 and self.r.random() < 0.2:
                lines.append(f"{self.case('ADDRESS')} {self.pick(['80', 'C0', 'F0', '10'])}")
            lines.append(self.line(faulty=(i == fault_at)))
        end = self.pick(["\n", "\r\n", "\r", "\n\r", "\n\n"])
        text = end.join(lines)
        ending = self.r.random()
        if ending < 0.6:
            text += end
        elif ending < 0.7:
            text += end + "\x1a" + "LOAD s0, 01" + end  # bytes after 1A are never read
        return text.encode("latin-1")


def templates(original):
    """The shipped template and a few variants that exercise the copy's edge cases."""
    return [
        original,
        original.replace(b"\n", b"\r\n"),
        original.replace(b"\n", b"\r"),
        original + b"\x1a(trailing bytes)",
        original.replace(b'(string "")', b"(string )", 3) + b"PROGROM PROGROM INIT_0",
        original[: len(original) // 2],  # ends early: the copy fails
    ]


def add_assembler_cases(repo, out, generated):
    asm = os.path.join(out, "asm")
    template = read(os.path.join(repo, "data", "nuvrasm.dat"))
    examples = os.path.join(repo, "examples")
    for file_name in sorted(os.listdir(examples)):
        if file_name.endswith(".nvx"):
            stem = file_name[:-4]
            write_case(asm, "example-" + stem, {file_name: read(os.path.join(examples, file_name)),
                                                "nuvrasm.dat": template}, [stem])
    for fixtures in ("tests/assembler/fixtures", "tests/debugger/fixtures"):
        for directory, _, names in sorted(os.walk(os.path.join(repo, fixtures))):
            for file_name in sorted(names):
                if file_name.endswith(".nvx"):
                    stem = file_name[:-4]
                    case = "fixture-" + os.path.relpath(os.path.join(directory, stem), repo).replace("/", "-")
                    write_case(asm, case, {file_name: read(os.path.join(directory, file_name)),
                                           "nuvrasm.dat": template}, [stem])
    sources = os.path.join(out, "bench-sources")
    os.makedirs(sources)
    subprocess.run([sys.executable, os.path.join(repo, "bench", "make_sources.py"), sources], check=True,
                   stdout=subprocess.DEVNULL)
    for stem, case in (("largest", "largest"), ("long_run", "long-run")):
        write_case(asm, case, {stem + ".nvx": read(os.path.join(sources, stem + ".nvx")), "nuvrasm.dat": template},
                   [stem])
    corpus = os.path.join(repo, "fuzz", "corpus", "assembler")
    if os.path.isdir(corpus):
        for file_name in sorted(os.listdir(corpus)):
            data = read(os.path.join(corpus, file_name))
            source, found, corpus_template = data.partition(SEPARATOR)
            files = {"prog.nvx": source}
            if found:
                files["nuvrasm.dat"] = corpus_template
            write_case(asm, "corpus-" + file_name, files, ["prog"])
    variants = templates(template)
    generator = Generator(20261224)
    for number in range(generated):
        use = variants[0] if number % 10 else variants[(number // 10) % len(variants)]
        args = ["prog"] if number % 7 else ["PROG"]  # the name as typed is lower-cased
        write_case(asm, "generated-%03d" % number, {"prog.nvx": generator.program(), "nuvrasm.dat": use}, args)
    demo = read(os.path.join(examples, "demo.nvx"))
    failing = {
        "no-tail": ({"demo.nvx": demo, "nuvrasm.dat": template}, []),
        "missing-source": ({"nuvrasm.dat": template}, ["absent"]),
        "missing-template": ({"demo.nvx": demo}, ["demo"]),
        "empty-source": ({"prog.nvx": b"", "nuvrasm.dat": template}, ["prog"]),
        "only-1a": ({"prog.nvx": b"\x1aLOAD s0, 01\n", "nuvrasm.dat": template}, ["prog"]),
        "only-line-ends": ({"prog.nvx": b"\r\n\n\r\r", "nuvrasm.dat": template}, ["prog"]),
        "empty-template": ({"demo.nvx": demo, "nuvrasm.dat": b""}, ["demo"]),
        "too-many-lines": ({"prog.nvx": b"LOAD s0, 01\n" * 601, "nuvrasm.dat": template}, ["prog"]),
        "long-line": ({"prog.nvx": b"LOAD s0, 01 ;" + b"x" * 1048600 + b"\n", "nuvrasm.dat": template}, ["prog"]),
        "line-at-bound": ({"prog.nvx": b"LOAD s0, 01 ;" + b"x" * (1048576 - 13) + b"\n", "nuvrasm.dat": template},
                          ["prog"]),
        "two-arguments": ({"demo.nvx": demo, "nuvrasm.dat": template}, ["demo", "extra"]),
    }
    for name, (files, args) in failing.items():
        write_case(asm, "failing-" + name, files, args)


def add_debugger_cases(repo, out):
    dbg = os.path.join(out, "dbg")
    examples = os.path.join(repo, "examples")
    for file_name in sorted(os.listdir(examples)):
        if file_name.endswith(".keys"):
            stem = file_name[:-5]
            write_case(dbg, "example-" + stem, {}, [stem], keys=read(os.path.join(examples, file_name)),
                       coe_from="example-" + stem)
    header = b"Component_Name=prog;\r\nData_width=16;\r\nDepth=256;\r\nRadix=16;\r\nDefault_Data=0000;\r\n" \
             b"Memory_Initialization_Vector=\r\n"
    vector = b", ".join([b"0000"] * 16)
    failing = {
        "missing-file": {},
        "too-few-lines": {"prog.coe": header + (vector + b",\r\n") * 3},
        "bad-digits": {"prog.coe": header + b"00G0, 12345, 0x10, 0000\r\n" + (vector + b",\r\n") * 15},
        "empty-file": {"prog.coe": b""},
    }
    for name, files in failing.items():
        write_case(dbg, "failing-" + name, files, ["prog"], keys=b"SSX")


def add_simulator_cases(repo, out):
    sim = os.path.join(out, "sim")
    examples = os.path.join(repo, "examples")
    runs = {
        "plain": ["-n", "20000"],
        "traced": ["-n", "3000", "-t", "trace.jsonl", "--vcd", "wave.vcd"],
        "trace-out": ["-n", "200", "-t", "-"],
        "interrupts": ["-n", "50000", "--interrupt", "100", "--interrupt", "2500", "--stop-on-warning"],
        "breaks": ["-n", "50000", "-b", "05", "-b", "0a"],
        "inputs": ["-n", "50000", "-i", "00=05,06,07", "-i", "01=80", "-i", "10=01,02", "-i", "20=FF"],
    }
    # Values for the port the thermostat reads, around its switching point, in every run but "inputs".
    sensor = ["-i", "10=" + ",".join("%02X" % v for v in range(0x30, 0x50))]
    for file_name in sorted(os.listdir(examples)):
        if not file_name.endswith(".nvx"):
            continue
        stem = file_name[:-4]
        for run, options in runs.items():
            given = options if run == "inputs" else options + sensor
            write_case(sim, "example-%s-%s" % (stem, run), {}, given + [stem], coe_from="example-" + stem,
                       log_from="example-" + stem)
        write_case(sim, "example-%s-no-listing" % stem, {}, ["-n", "5000", stem], coe_from="example-" + stem)
    write_case(sim, "long-run", {}, ["-n", "1000000000", "--until-output", "01", "long_run"], coe_from="long-run",
               log_from="long-run")
    header = b"Component_Name=prog;\r\nData_width=16;\r\nDepth=256;\r\nRadix=16;\r\nDefault_Data=0000;\r\n" \
             b"Memory_Initialization_Vector=\r\n"
    vector = b", ".join([b"0000"] * 16)
    failing = {
        "missing-file": ({}, ["prog"]),
        "too-few-lines": ({"prog.coe": header + (vector + b",\r\n") * 3}, ["prog"]),
        "bad-digits": ({"prog.coe": header + b"00G0, 12345, 0x10, 0000\r\n" + (vector + b",\r\n") * 15},
                       ["-n", "10", "prog"]),
        "unknown-option": ({}, ["--bogus", "prog"]),
        "no-file": ({}, ["-n", "5"]),
        "bad-count": ({}, ["-n", "many", "prog"]),
    }
    for name, (files, args) in failing.items():
        write_case(sim, "failing-" + name, files, args)


def main():
    repo, out = sys.argv[1], sys.argv[2]
    generated = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    add_assembler_cases(repo, out, generated)
    add_debugger_cases(repo, out)
    add_simulator_cases(repo, out)


if __name__ == "__main__":
    main()
