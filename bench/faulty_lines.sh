#!/usr/bin/env bash
# What faulty lines as long as a line may be (1 MiB of letters, no keyword) cost nuvrasm, the
# console on /dev/null: one such line in place of a short faulty line as the last instruction
# of the largest source,
# and a source of 599 of them, with the share of that run the keyword hints take
# (source_hints_bench's time for one such word, times 599, over the whole run).
#
#   bench/faulty_lines.sh [RUNS] [NUVRASM]   RUNS runs of each (default 20); NUVRASM another
#                                            build of the program to time instead of this one's
set -euo pipefail
runs="${1:-20}"
. "$(dirname "$0")/prepare.sh"
program="${2:-$build/bin/nuvrasm}"
python3 - <<'PY'
bound = 1048576
with open("largest.nvx", newline="") as f:
    lines = f.read().split("\r\n")
# The last instruction becomes the faulty row: it keeps its address, the console shows the rest.
last = max(i for i, line in enumerate(lines) if line.strip() and not line.lstrip().startswith(";"))
for name, faulty in (("short_fault", "BOGUS"), ("long_fault", "L" * bound)):
    with open(f"{name}.nvx", "w", newline="") as f:
        f.write("\r\n".join(lines[:last] + [faulty] + lines[last + 1 :]))
with open("all_long.nvx", "w", newline="") as f:
    f.write(("L" * bound + "\n") * 599)
PY
# The median wall time in milliseconds of RUNS runs of nuvrasm TAIL (it fails, as it should).
median_ms() {
  python3 - "$program" "$1" "$2" <<'PY'
import subprocess, sys, time
program, tail, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
times = []
for _ in range(runs):
    start = time.perf_counter()
    subprocess.run([program, tail], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    times.append((time.perf_counter() - start) * 1000)
print(f"{sorted(times)[len(times) // 2]:.2f}")
PY
}
echo "cores: $(nproc)"
short="$(median_ms short_fault "$runs")"
long="$(median_ms long_fault "$runs")"
echo "largest source with a short faulty line: $short ms; with a faulty 1 MiB line instead: $long ms"
awk -v a="$short" -v b="$long" 'BEGIN { printf "the 1 MiB line adds %.2f ms (target: at most 10 ms)\n", b - a }'
whole="$(median_ms all_long 3)"
hint_us="$("$build/bench/source_hints_bench" --benchmark_filter=WordAsLongAsALine --benchmark_format=csv 2>/dev/null |
  awk -F, '/WordAsLongAsALine/ { print $3 }')"
echo "599 faulty 1 MiB lines: $whole ms the whole run; one hint for such a word $hint_us us"
awk -v w="$whole" -v h="$hint_us" 'BEGIN { printf "the hints take %.6f of the run (target: at most 0.1)\n", 599 * h / 1000 / w }'
