#!/usr/bin/env bash
# What coverage and profiles cost a long run: nuvrasim on the loop program of about 2 x 10^8
# steps up to its OUTPUT, plain and with --coverage and --profile (the source beside it), run
# alternately; then the plain run against the same run of a revision built before steps could
# be recorded, so that a run without the options shows it pays nothing for them.
#
#   bench/coverage_profile.sh [RUNS] [REVISION]   RUNS runs of each (default 5);
#                                                 REVISION the baseline (default eb4e3b9)
# Targets: with both outputs at least 80 % of the plain run's steps per second; the plain run
# within 3 % of the baseline's.
set -euo pipefail
runs="${1:-5}"
revision="${2:-eb4e3b9}"
. "$(dirname "$0")/prepare.sh"
assemble_long_run

make_runner() {  # NAME NUVRASIM [OPTIONS...]
  local name=$1 program=$2
  shift 2
  printf '#!/bin/sh\nexec "%s" -n 1000000000 --until-output 01 %s long_run\n' "$program" "$*" >"$name"
  chmod +x "$name"
}
make_runner plain "$build/bin/nuvrasim"
make_runner recorded "$build/bin/nuvrasim" --coverage long_run.info --profile long_run.out
if ! ./recorded | grep -qx "stopped after $steps steps at 0B: output to port 01"; then
  echo "nuvrasim did not run the program to its OUTPUT with coverage and a profile:" >&2
  ./recorded >&2 || true
  exit 1
fi
grep -q "^totals: $steps " long_run.out || { echo "the profile does not count $steps steps" >&2; exit 1; }

# medians FILE: the two medians in microseconds, A then B
medians() { awk '/median/ { printf "%s ", $3 }' "$1"; }

"$build/bench/alternating_timer" "$runs" -- ./plain -- ./recorded | tee recorded.txt
read -r plain_us recorded_us <<<"$(medians recorded.txt)"
awk -v s="$steps" -v a="$plain_us" -v b="$recorded_us" 'BEGIN {
  printf "plain: %.0f million steps/s; with --coverage and --profile: %.0f million steps/s (%.1f %%, target at least 80 %%)\n",
    s / a, s / b, 100 * a / b }'

baseline="$work/baseline_build"
mkdir -p "$baseline/source"
git -C "$root" archive "$revision" | tar -x -C "$baseline/source"
if ! { cmake -S "$baseline/source" -B "$baseline/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUVRA_BUILD_TESTS=OFF &&
  cmake --build "$baseline/build" --target nuvrasim; } >"$baseline/build.log" 2>&1; then
  tail -n 20 "$baseline/build.log" >&2
  exit 1
fi
make_runner baseline "$(find "$baseline/build" -name nuvrasim -type f -perm -u+x | head -n 1)"
"$build/bench/alternating_timer" "$runs" -- ./plain -- ./baseline | tee unchanged.txt
read -r plain_us baseline_us <<<"$(medians unchanged.txt)"
awk -v s="$steps" -v a="$plain_us" -v b="$baseline_us" -v r="$revision" 'BEGIN {
  printf "plain: %.0f million steps/s; %s: %.0f million steps/s (plain takes %+.1f %% of its time, target within 3 %%)\n",
    s / a, r, s / b, 100 * (a - b) / b }'
