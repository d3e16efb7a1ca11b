#!/usr/bin/env python3
"""Writes the two NVX programs the benchmarks run.

largest.nvx   the largest source the assembler accepts: 599 non-empty lines, 256 instructions
              (addresses 00 to FF) and 99 CONSTANT directives, with every instruction form,
              labels, comments and a few other directives.
long_run.nvx  a program that loops through about 2 x 10^8 steps with a mix of loads,
              arithmetic, logic, a rotate, CALL/RETURN and conditional jumps, then writes
              to a port. long_run.steps holds its exact step count up to and including
              that OUTPUT.

Usage: make_sources.py OUTPUT_DIRECTORY
"""

import os
import sys

MAX_LINES = 599
INSTRUCTIONS = 256
CONSTANTS = 99


def constant_names():
    kinds = ["port", "mask", "limit", "delay", "offset", "pattern", "baud", "timer", "flag"]
    return [f"{kinds[i % len(kinds)]}_{i:02d}" for i in range(CONSTANTS)]


def instruction_forms(consts):
    """Every instruction form, as (text, comment) pairs; {L} is filled with a code label."""
    data = ["LOAD", "AND", "OR", "XOR", "ADD", "ADDCY", "SUB", "SUBCY"]
    shifts = ["SR0", "SR1", "SRX", "SRA", "RR", "SL0", "SL1", "SLX", "SLA", "RL"]
    forms = []
    for i, op in enumerate(data):
        x, y = f"{i:X}", f"{15 - i:X}"
        forms.append((f"{op} s{x}, {(17 * i + 5) % 256:02X}", f"{op.lower()} with a constant"))
        forms.append((f"{op} s{x}, s{y}", "register to register"))
        forms.append((f"{op} s{x}, {consts[(5 * i) % CONSTANTS]}", "named constant"))
    for i, op in enumerate(shifts):
        forms.append((f"{op} s{(i + 3) % 16:X}", "one place"))
    forms += [
        ("INPUT s1, 3F", "read the switches"),
        ("INPUT s2, (s7)", "port number held in s7"),
        (f"INPUT s3, {consts[0]}", "named port"),
        ("OUTPUT s4, A0", "drive the LEDs"),
        ("OUTPUT s5, (sE)", "port number held in sE"),
        (f"OUTPUT s6, {consts[9]}", "named port"),
    ]
    for cond in ["", "Z, ", "NZ, ", "C, ", "NC, "]:
        forms.append((f"JUMP {cond}{{L}}", "to a label"))
        forms.append((f"CALL {cond}{{L}}", "subroutine"))
    forms += [
        ("JUMP 40", "absolute address"),
        ("CALL NZ, 80", "absolute address"),
        ("RETURN", ""),
        ("RETURN Z", "done when zero"),
        ("RETURN NZ", ""),
        ("RETURN C", "on borrow"),
        ("RETURN NC", ""),
        ("ENABLE INTERRUPT", "allow the timer tick"),
        ("DISABLE INTERRUPT", "critical section"),
        ("RETURNI ENABLE", "back from the handler"),
        ("RETURNI DISABLE", ""),
        ("load sA, 0f", "written in lower case"),
        ("add sb, Sc", "written in lower case"),
    ]
    return forms


def largest_source():
    consts = constant_names()
    lines = [
        "; ---------------------------------------------------------------------",
        "; Largest program: every address from 00 to FF holds an instruction,",
        "; ninety-nine constants name the ports, masks and limits it uses.",
        "; ---------------------------------------------------------------------",
        "",
        ";",
    ]
    for i, name in enumerate(consts):
        if i % 10 == 0:
            lines.append(f"; constants {i:02d} to {min(i + 9, CONSTANTS - 1):02d}")
        comment = f" ; {name.split('_')[0]} setting" if i % 3 == 0 else ""
        lines.append(f"CONSTANT {name}, {(37 * i + 11) % 256:02X}{comment}")
    lines += ["", "ADDRESS 00", "PRELOAD s0, 00 ; cleared at reset"]

    forms = instruction_forms(consts)
    routines = INSTRUCTIONS // 8
    for n in range(INSTRUCTIONS):
        routine, slot = divmod(n, 8)
        if slot == 0:
            purpose = ["scan the keys", "debounce", "count events", "send a byte", "wait", "mix the bits"]
            lines += [
                "; ---------------------------------------------------------------------",
                f"; routine {routine:02d}: {purpose[routine % len(purpose)]}",
                f"; uses s{routine % 16:X} and s{(routine + 7) % 16:X}, keeps the others",
                f"routine_{routine:02d}:",
            ]
        text, comment = forms[n % len(forms)]
        target = f"routine_{(routine + 1 + n % 5) % routines:02d}"
        text = text.replace("{L}", target)
        label = f"step_{n:03d}: " if slot in (2, 5) else ""
        indent = "" if label else "        "
        tail = f" ; {comment}" if comment and slot % 2 == 0 else ""
        lines.append(f"{indent}{label}{text}{tail}")
        if slot == 4:
            lines.append(f"  ; - half way through routine {routine:02d}")
    # Fill the remaining rows with comment lines ahead of the code, where a reader expects notes.
    non_empty = [line for line in lines if line]
    missing = MAX_LINES - len(non_empty)
    notes = [f"; s{i % 16:X}: {['counter', 'scratch', 'port value', 'mask'][i // 16 % 4]} of group {i // 16}" for i in range(missing)]
    at = lines.index("ADDRESS 00")
    lines[at:at] = notes
    assert len([line for line in lines if line]) == MAX_LINES
    return "\r\n".join(lines) + "\r\n"


# The long run: three nested counting loops of 235 x 256 x 256 passes around a call of a
# ten-step routine whose two paths have the same length, so the step count is exact.
LONG_RUN = """\
; Runs through about 2 x 10^8 steps, then writes s9 to port 01.
start:  LOAD s0, EB          ; 235 outer passes
outer:  LOAD s1, 00          ; 256 middle passes
middle: LOAD s2, 00          ; 256 inner passes
inner:  CALL work
        SUB s2, 01
        JUMP NZ, inner
        SUB s1, 01
        JUMP NZ, middle
        SUB s0, 01
        JUMP NZ, outer
        OUTPUT s9, 01        ; the port operation that ends the run
done:   JUMP done
work:   LOAD s3, s2
        ADD s4, s3
        ADDCY s5, 00
        XOR s6, s4
        AND s6, 7F
        RL s5
        SUB s8, s6
        JUMP C, borrow
        ADD s9, 01
        RETURN
borrow: XOR s9, s8
        RETURN
"""


def long_run_steps():
    work = 10  # either path: eight steps, then ADD or XOR, then RETURN
    inner = 1 + work + 2  # CALL, work, SUB, JUMP NZ
    middle = 1 + 256 * inner + 2
    outer = 1 + 256 * middle + 2
    return 1 + 235 * outer + 1  # LOAD s0, the loops, OUTPUT


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "largest.nvx"), "w", newline="") as f:
        f.write(largest_source())
    with open(os.path.join(out, "long_run.nvx"), "w", newline="") as f:
        f.write(LONG_RUN)
    with open(os.path.join(out, "long_run.steps"), "w") as f:
        f.write(f"{long_run_steps()}\n")


if __name__ == "__main__":
    main()
