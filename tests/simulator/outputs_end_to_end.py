#!/usr/bin/env python3
"""The built programs' output files on a real file system: a name that is the file behind the
program's own standard output or standard error is written through that stream where it stands;
names that are no file fail before the first step; two outputs that are one file, or an output
that is an input, are refused; and 300 runs at once through one link all complete.

Usage: outputs_end_to_end.py BIN_DIR SOURCE_DIR WORK_DIR
"""

import concurrent.futures
import os
import shutil
import subprocess
import sys

bin_dir, source_dir, work = sys.argv[1:4]
nuvrasm = os.path.join(bin_dir, "nuvrasm")
nuvrasim = os.path.join(bin_dir, "nuvrasim")
failures = []
INPUTS = ["-i", "10=30,4A"]
STOPPED = b"stopped after 15 steps at 00: no value left for port 10\n"


def check(what, condition, detail=""):
    if not condition:
        failures.append(f"{what}: {detail}")


def fresh(name):
    """A directory with the thermostat and the template, assembled once."""
    path = os.path.join(work, name)
    os.makedirs(path)
    shutil.copy(os.path.join(source_dir, "examples", "thermostat.nvx"), path)
    shutil.copy(os.path.join(source_dir, "data", "nuvrasm.dat"), path)
    subprocess.run([nuvrasm, "thermostat"], cwd=path, stdout=subprocess.DEVNULL, check=True)
    return path


def run(arguments, cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE):
    return subprocess.run(arguments, cwd=cwd, stdout=stdout, stderr=stderr)


def appended_run(arguments, cwd, stream):
    """A run with standard output (stream 1) or standard error (2) appended to a file that
    already holds a line: the file's bytes after it, and the run's other streams."""
    log = os.path.join(cwd, "ci.log")
    with open(log, "wb") as earlier:
        earlier.write(b"earlier\n")
    inode = os.stat(log).st_ino
    with open(log, "ab") as appended:
        if stream == 1:
            result = run(arguments, cwd, stdout=appended)
        else:
            result = run(arguments, cwd, stderr=appended)
    check(f"{arguments}: the file behind stream {stream} is the same file", os.stat(log).st_ino == inode)
    with open(log, "rb") as text:
        return text.read(), result


def hidden_names(path):
    return [name for name in os.listdir(path) if name.startswith(".")]


def through_standard_streams():
    here = fresh("streams")
    plain = run([nuvrasim, *INPUTS, "thermostat"], here)
    as_dash = run([nuvrasim, "-t", "-", *INPUTS, "thermostat"], here)
    vcd_as_dash = run([nuvrasim, "--vcd", "-", *INPUTS, "thermostat"], here)
    check("plain run", plain.stdout.endswith(STOPPED), plain.stdout)

    log, result = appended_run([nuvrasim, "-t", "/dev/stdout", *INPUTS, "thermostat"], here, 1)
    check("-t /dev/stdout >> ci.log: earlier lines, then the trace as -t - writes it",
          log == b"earlier\n" + as_dash.stdout, log[:200])
    check("-t /dev/stdout: the stopped line on standard error", result.stderr == STOPPED, result.stderr)

    os.symlink("/dev/stdout", os.path.join(here, "out.vcd"))
    log, result = appended_run([nuvrasim, "--vcd", "out.vcd", *INPUTS, "thermostat"], here, 1)
    check("--vcd link to /dev/stdout >> ci.log", log == b"earlier\n" + vcd_as_dash.stdout, log[:200])
    check("the link stays", os.path.islink(os.path.join(here, "out.vcd")))

    log, result = appended_run([nuvrasim, "--vcd", "/dev/stderr", *INPUTS, "thermostat"], here, 2)
    check("--vcd /dev/stderr 2>> e.log: earlier lines, then the waveform",
          log == b"earlier\n" + vcd_as_dash.stdout, log[:200])
    check("--vcd /dev/stderr: port lines and stopped line on standard output", result.stdout == plain.stdout,
          result.stdout)

    # The assembler's log behind its standard output: written there, between its console lines.
    reference = fresh("reference")
    console = run([nuvrasm, "thermostat"], reference).stdout
    with open(os.path.join(reference, "thermostat.log"), "rb") as text:
        listing = text.read()
    os.remove(os.path.join(here, "thermostat.log"))
    os.symlink("/dev/stdout", os.path.join(here, "thermostat.log"))
    log, result = appended_run([nuvrasm, "thermostat"], here, 1)
    check("nuvrasm >> ci.log: the earlier line first", log.startswith(b"earlier\n"), log[:100])
    check("nuvrasm >> ci.log: the console and the listing whole",
          listing in log and log.replace(listing, b"", 1) == b"earlier\n" + console, log[:300])
    check("nuvrasm: the link stays", os.path.islink(os.path.join(here, "thermostat.log")))
    check("nuvrasm: no temporary file", hidden_names(here) == [], hidden_names(here))


def names_of_no_file():
    here = fresh("no_file")
    os.mkdir(os.path.join(here, "sub"))
    for name, line in [
        ("", b"nuvrasim: '': No such file or directory\n"),
        ("sub/", b"nuvrasim: sub/: Is a directory\n"),
        ("sub", b"nuvrasim: sub: Is a directory\n"),
        ("missing/t.json", b"nuvrasim: missing/t.json: No such file or directory\n"),
    ]:
        for option in ["-t", "--vcd", "--coverage", "--profile"]:
            result = run([nuvrasim, option, name, *INPUTS, "thermostat"], here)
            check(f"{option} {name!r}: status 1", result.returncode == 1, result.returncode)
            check(f"{option} {name!r}: one line", result.stderr == line, result.stderr)
            check(f"{option} {name!r}: fails before the first step", result.stdout == b"", result.stdout)
    check("no temporary file", hidden_names(here) == [] and hidden_names(os.path.join(here, "sub")) == [])


def outputs_that_are_one_file():
    here = fresh("one_file")
    with open(os.path.join(here, "x.json"), "w"):
        pass
    os.symlink("x.json", os.path.join(here, "y.json"))
    for arguments, line in [
        (["-t", "new.json", "--vcd", "./new.json"], b"nuvrasim: ./new.json: named for both --trace and --vcd\n"),
        (["-t", "x.json", "--vcd", "y.json"], b"nuvrasim: y.json: named for both --trace and --vcd\n"),
        (["-t", "thermostat.coe"], b"nuvrasim: thermostat.coe: named for both --trace and the program\n"),
        (["--vcd", "thermostat.log"], b"nuvrasim: thermostat.log: named for both --vcd and the listing\n"),
        (["--coverage", "x.json", "--profile", "y.json"],
         b"nuvrasim: y.json: named for both --coverage and --profile\n"),
        (["--profile", "./thermostat.nvx"], b"nuvrasim: ./thermostat.nvx: named for both --profile and the source\n"),
    ]:
        result = run([nuvrasim, *arguments, *INPUTS, "thermostat"], here)
        check(f"{arguments}: status 2", result.returncode == 2, result.returncode)
        check(f"{arguments}: the line", result.stderr == line, result.stderr)
        check(f"{arguments}: nothing run", result.stdout == b"", result.stdout)
    check("nothing written", not os.path.exists(os.path.join(here, "new.json")))
    check("x.json kept", os.path.getsize(os.path.join(here, "x.json")) == 0)


def outputs_of_a_run_whose_last_write_fails():
    """A write that fails at the end of the run (the last bytes of the trace, the port lines)
    is the run's failure, and every other output is still written whole."""
    here = fresh("last_write_fails")
    full = b"nuvrasim: /dev/full: No space left on device\n"
    expectation = b"nuvrasim: expected s0=FF: got 4A\n"
    with open("/dev/full", "wb") as device:
        for arguments, stdout, line in [
            (["-t", "/dev/full", "--vcd", "w.vcd"], subprocess.PIPE, full),
            (["--vcd", "/dev/full", "-t", "w.vcd"], subprocess.PIPE, full),
            (["--vcd", "w.vcd"], device, b"nuvrasim: standard output: No space left on device\n"),
        ]:
            for name in ["w.vcd", "c.info", "p.out"]:
                if os.path.exists(os.path.join(here, name)):
                    os.remove(os.path.join(here, name))
            result = run([nuvrasim, *arguments, "--coverage", "c.info", "--profile", "p.out", "--expect", "s0=FF",
                          *INPUTS, "thermostat"], here, stdout=stdout)
            check(f"{arguments}: status 1", result.returncode == 1, result.returncode)
            check(f"{arguments}: the failure, then the expectation", result.stderr == line + expectation,
                  result.stderr)
            for name, ending in [("w.vcd", b"\n"), ("c.info", b"end_of_record\n"), ("p.out", b"totals: 15 30\n")]:
                path = os.path.join(here, name)
                written = os.path.exists(path) and open(path, "rb").read().endswith(ending)
                check(f"{arguments}: {name} written whole", written)
    check("no temporary file", hidden_names(here) == [], hidden_names(here))


def many_runs_through_one_link():
    here = fresh("concurrent")
    reference = fresh("concurrent_reference")
    with open(os.path.join(reference, "thermostat.coe"), "rb") as text:
        coe = text.read()
    run([nuvrasim, "-t", "trace.json", *INPUTS, "thermostat"], reference)
    with open(os.path.join(reference, "trace.json"), "rb") as text:
        trace = text.read()
    os.rename(os.path.join(here, "thermostat.coe"), os.path.join(here, "real.coe"))
    os.symlink("real.coe", os.path.join(here, "thermostat.coe"))
    os.symlink("real.json", os.path.join(here, "trace.json"))  # dangling until the first run
    commands = [[nuvrasm, "thermostat"], [nuvrasim, "-t", "trace.json", *INPUTS, "thermostat.coe"]] * 150
    with concurrent.futures.ThreadPoolExecutor(max_workers=32) as pool:
        results = list(pool.map(lambda command: run(command, here), commands))
    failed = [r for r in results if r.returncode != (0 if r.args[0] == nuvrasm else 3)]
    check("300 runs at once through links: every one completes", failed == [],
          f"{len(failed)} failed, first: {failed[0].stderr if failed else ''}")
    for link, target, expected in [("thermostat.coe", "real.coe", coe), ("trace.json", "real.json", trace)]:
        check(f"{link} stays a link", os.readlink(os.path.join(here, link)) == target)
        with open(os.path.join(here, target), "rb") as text:
            check(f"{target} complete", text.read() == expected)
    check("no temporary file", hidden_names(here) == [], hidden_names(here))


shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
through_standard_streams()
names_of_no_file()
outputs_that_are_one_file()
outputs_of_a_run_whose_last_write_fails()
many_runs_through_one_link()
for failure in failures:
    print("FAILED", failure)
print("outputs end to end:", "failed" if failures else "pass")
sys.exit(1 if failures else 0)
