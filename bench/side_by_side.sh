#!/usr/bin/env bash
# This tree's speed beside a baseline's, measured in the same minutes, runs of the two taking
# turns so that both see the same machine load:
#   nuvradbg   from key P to the port line, standard input a pipe and a pseudo-terminal
#              (continuous_run_timer), in million steps per second
#   nuvrasim   plain to the same output, with -t (a JSON Lines trace) and with --vcd, over
#              2 x 10^6 steps each (alternating_timer), in wall time
# Each figure is the median of RUNS runs; the last column is this tree's figure over the
# baseline's (above 1: this tree is faster).
#
#   bench/side_by_side.sh BASE_ROOT [RUNS]     BASE_ROOT: a checkout of the baseline (such as a
#                                              git worktree); RUNS defaults to 5
# Both bench presets are built first, each in its own tree.
set -euo pipefail
base_root="$(cd "$1" && pwd)"
runs="${2:-5}"
. "$(dirname "$0")/prepare.sh"
if ! (cd "$base_root" && cmake --workflow --preset bench >"$work/base_build.log" 2>&1); then
  cat "$work/base_build.log" >&2
  exit 1
fi
base="$base_root/build/bench"
assemble_long_run

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
row() { awk -v name="$1" -v b="$2" -v n="$3" -v unit="$4" -v inv="$5" \
  'BEGIN { r = inv ? b / n : n / b; printf "%-22s base %10.1f  this %10.1f %-16s  %.3f\n", name, b, n, unit, r }'; }

for mode in pipe terminal; do
  : >"base_$mode" && : >"this_$mode"
  for _ in $(seq "$runs"); do
    for tree in base this; do
      bin="$base"; [ "$tree" = this ] && bin="$build"
      "$bin/bench/continuous_run_timer" "$mode" 1 "$steps" -- "$bin/bin/nuvradbg" long_run.coe |
        sed -n 's/.*median \([0-9.]*\) million.*/\1/p' >>"${tree}_$mode"
    done
  done
  row "nuvradbg P, $mode" "$(median <"base_$mode")" "$(median <"this_$mode")" "M steps/s" 0
done

# nuvrasim: the whole program to its OUTPUT, then 2 x 10^6 steps traced and with a waveform.
traced=2000000
for tree in base this; do
  bin="$base/bin/nuvrasim"; [ "$tree" = this ] && bin="$build/bin/nuvrasim"
  printf '#!/bin/sh\nexec "%s" -n 1000000000 --until-output 01 long_run >/dev/null\n' "$bin" >"${tree}_plain"
  printf '#!/bin/sh\nexec "%s" -n %s -t %s_trace.jsonl long_run >/dev/null\n' "$bin" "$traced" "$tree" >"${tree}_trace"
  printf '#!/bin/sh\nexec "%s" -n %s --vcd %s_wave.vcd long_run >/dev/null\n' "$bin" "$traced" "$tree" >"${tree}_vcd"
  chmod +x "${tree}_plain" "${tree}_trace" "${tree}_vcd"
done
for kind in plain trace vcd; do
  "$build/bench/alternating_timer" "$runs" -- "./base_$kind" -- "./this_$kind" >"times_$kind"
  b="$(awk '/base_/ { print $3 }' "times_$kind")"
  n="$(awk '/this_/ { print $3 }' "times_$kind")"
  row "nuvrasim $kind" "$b" "$n" "us" 1
done
cmp -s base_trace.jsonl this_trace.jsonl || echo "the traces differ" >&2
cmp -s base_wave.vcd this_wave.vcd || echo "the waveforms differ" >&2
