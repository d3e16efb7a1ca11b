#!/usr/bin/env bash
# nuvrasim without trace or waveform against the debugger's continuous execution, on the same
# program of about 2 x 10^8 steps up to its OUTPUT (assembled by nuvrasm):
# the two whole processes run alternately, so both see the same machine load, and the medians
# of their wall times give the ratio and each one's steps per second.
#
#   bench/simulator_vs_debugger.sh [RUNS]     RUNS runs of each (default 5)
set -euo pipefail
runs="${1:-5}"
. "$(dirname "$0")/prepare.sh"
assemble_long_run

# Both run to the OUTPUT and end there: the debugger takes P from a file, runs continuously to
# the port step, shows it and ends at the end of its keys; nuvrasim stops after that output.
printf P >continue.keys
printf '#!/bin/sh\nexec "%s" long_run <continue.keys\n' "$build/bin/nuvradbg" >debugger_continuous
printf '#!/bin/sh\nexec "%s" -n 1000000000 --until-output 01 long_run\n' "$build/bin/nuvrasim" >simulator_run
chmod +x debugger_continuous simulator_run
if ! ./simulator_run | grep -qx "stopped after $steps steps at 0B: output to port 01"; then
  echo "nuvrasim did not run the program to its OUTPUT:" >&2
  ./simulator_run >&2 || true
  exit 1
fi

"$build/bench/alternating_timer" "$runs" -- ./simulator_run -- ./debugger_continuous | tee timings.txt
awk -v steps="$steps" '/median/ { printf "%s: %.0f million steps/s\n", $1, steps / $3 }' timings.txt
echo "target: ratio at most 1.10 (nuvrasim within a tenth of the debugger)"

# With a trace to a file the run is bounded by the writing: 2 x 10^6 traced steps against writing
# the same number of bytes with head(1).
traced=2000000
printf '#!/bin/sh\nexec "%s" -n %s -t trace.jsonl long_run\n' "$build/bin/nuvrasim" "$traced" >simulator_traced
chmod +x simulator_traced
./simulator_traced >/dev/null
bytes="$(stat -c %s trace.jsonl)"
printf '#!/bin/sh\nexec head -c %s /dev/zero >written.bin\n' "$bytes" >plain_writing
chmod +x plain_writing
echo "trace: $traced steps, $bytes bytes"
"$build/bench/alternating_timer" "$runs" -- ./simulator_traced -- ./plain_writing | tee traced.txt
awk -v steps="$traced" -v bytes="$bytes" '/simulator_traced/ {
  printf "traced: %.1f million steps/s, %.0f MB/s\n", steps / $3, bytes / $3 }' traced.txt
