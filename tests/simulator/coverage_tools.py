#!/usr/bin/env python3
"""nuvrasim's coverage and profiles as the tools made for those formats read them.

Coverage: two runs of the thermostat, one for each side of its branch, each an lcov tracefile;
`lcov --summary` reads each, `lcov -a` merges them, the merged summary and counts are those of
both runs together, and `genhtml --branch-coverage` renders the merged file. Profiles: runs of
the nested subroutines and of the interrupt example, with the source and without it (counted
by address); `callgrind_annotate` lists the routines, and their self costs add up to the run's
steps and its cycles (two a step, one more for each interrupt whose routine began).

Usage: coverage_tools.py BIN_DIR SOURCE_DIR WORK_DIR
"""

import os
import re
import shutil
import subprocess
import sys

TOOLS = ["lcov", "genhtml", "callgrind_annotate"]


def fail(text):
    print(text)
    sys.exit(1)


def run(arguments, expected_status=0):
    result = subprocess.run(arguments, capture_output=True, text=True)
    if result.returncode != expected_status:
        fail(f"{' '.join(arguments)}: status {result.returncode}\n{result.stdout}{result.stderr}")
    return result


def line_of(source, text):
    with open(source) as file:
        for number, line in enumerate(file, 1):
            if text in line:
                return number
    fail(f"{source} has no line with {text!r}")


def summary(tracefile):
    """The three rates of `lcov --summary` with branches: {'lines': '88.9% (8 of 9 lines)', ...}."""
    out = run(["lcov", "--summary", "--rc", "lcov_branch_coverage=1", tracefile]).stdout
    return dict(re.findall(r"^\s*(lines|functions|branches)\.+: (.*)$", out, re.M))


def check_coverage(bin_dir):
    source = os.path.abspath("thermostat.nvx")
    # Below the limit (40) the JUMP C is taken; above it, not.
    for name, value in (("cold", "05"), ("warm", "50")):
        run([f"{bin_dir}/nuvrasim", "--coverage", f"{name}.info", "-i", f"10={value}", "--until-output", "20",
             "thermostat"])
    cold, warm = summary("cold.info"), summary("warm.info")
    expected_single = {"cold": "66.7% (6 of 9 lines)", "warm": "77.8% (7 of 9 lines)"}
    for name, rates in (("cold", cold), ("warm", warm)):
        if rates.get("lines") != expected_single[name] or rates.get("branches") != "50.0% (1 of 2 branches)":
            fail(f"{name}.info as lcov reads it: {rates}")

    run(["lcov", "--rc", "lcov_branch_coverage=1", "-a", "cold.info", "-a", "warm.info", "-o", "all.info"])
    merged = summary("all.info")
    expected = {"lines": "88.9% (8 of 9 lines)", "functions": "100.0% (1 of 1 function)",
                "branches": "100.0% (2 of 2 branches)"}
    if merged != expected:
        fail(f"the merged tracefile as lcov reads it: {merged}, expected {expected}")
    text = open("all.info").read()
    poll, back = line_of(source, "INPUT s0, sensor"), line_of(source, "JUMP poll")
    branch = line_of(source, "JUMP C, too_cold")
    for wanted in (f"SF:{source}\n", f"DA:{poll},2\n", f"DA:{back},0\n", f"BRDA:{branch},0,0,1\n",
                   f"BRDA:{branch},0,1,1\n", "FNDA:2,poll\n"):
        if wanted not in text:
            fail(f"the merged tracefile lacks {wanted!r}:\n{text}")

    result = run(["genhtml", "--branch-coverage", "-o", "html", "all.info"])
    if "branches...: 100.0% (2 of 2 branches)" not in result.stdout:
        fail(f"genhtml's summary:\n{result.stdout}")
    pages = [name for _, _, names in os.walk("html") for name in names if name.startswith("thermostat.nvx")]
    if not os.path.exists("html/index.html") or not pages:
        fail(f"genhtml wrote no page for the source: {pages}")


def annotated_self_costs(profile):
    """The self costs of every function callgrind_annotate lists: [(name, steps, cycles)]."""
    out = run(["callgrind_annotate", "--threshold=100", profile]).stdout
    rows = re.findall(r"^\s*([\d,]+) \([^)]*\)\s+([\d,]+) \([^)]*\)\s+(\S+:\S+)$", out, re.M)
    return [(name, int(steps.replace(",", "")), int(cycles.replace(",", ""))) for steps, cycles, name in rows]


def check_profile(bin_dir, program, options, steps, interrupts, routines, by_address=False):
    label = f"{program} {' '.join(options)}{' without its source' if by_address else ''}"
    result = run([f"{bin_dir}/nuvrasim", "--profile", "run.out", "-n", str(steps), *options, program])
    if f"stopped after {steps} steps" not in result.stdout:
        fail(f"{label}: {result.stdout}")
    text = open("run.out").read()
    if ("positions: instr\n" in text) != by_address:
        fail(f"{label}: positions in\n{text}")
    costs = annotated_self_costs("run.out")
    names = sorted(name.split(":", 1)[1] for name, _, _ in costs)
    if names != sorted(routines):
        fail(f"{label}: callgrind_annotate lists {names}, expected {sorted(routines)}")
    total_steps = sum(s for _, s, _ in costs)
    total_cycles = sum(c for _, _, c in costs)
    if (total_steps, total_cycles) != (steps, 2 * steps + interrupts):
        fail(f"{label}: self costs add up to {total_steps} steps, {total_cycles} cycles; "
             f"expected {steps}, {2 * steps + interrupts}")


def main():
    bin_dir, source_dir, work = sys.argv[1:4]
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing:
        print(f"SKIPPED: {', '.join(missing)} not installed")
        return
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    os.chdir(work)
    for name in ("thermostat", "nested", "interrupt"):
        shutil.copy(f"{source_dir}/examples/{name}.nvx", ".")
    shutil.copy(f"{source_dir}/data/nuvrasm.dat", ".")
    for name in ("thermostat", "nested", "interrupt"):
        run([f"{bin_dir}/nuvrasm", name])

    check_coverage(bin_dir)
    check_profile(bin_dir, "nested", [], 100, 0, ["start", "times10", "times4", "double"])
    # Interrupts after steps 10 and 50 start the routine; one after the last step does not.
    check_profile(bin_dir, "interrupt", ["--interrupt", "10", "--interrupt", "50", "--interrupt", "200"], 200, 2,
                  ["start", "interrupt"])
    os.remove("nested.nvx")
    check_profile(bin_dir, "nested", [], 100, 0, ["start", "times10", "times4", "double"], by_address=True)
    print("coverage and profiles read as lcov, genhtml and callgrind_annotate read them")


if __name__ == "__main__":
    main()
