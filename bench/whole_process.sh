#!/usr/bin/env bash
# The whole nuvradbg process on a program of about 2 x 10^8 steps (assembled by nuvrasm), from
# key P to the port line, in steps per second: with standard input an open pipe, a pipe at its
# end, and a terminal. Prints the median of several runs of each and the machine's core count.
#
#   bench/whole_process.sh [RUNS]     RUNS runs per kind of input (default 5)
set -euo pipefail
runs="${1:-5}"
. "$(dirname "$0")/prepare.sh"
assemble_long_run
# The yardstick, measured in the same minutes: a plain numeric interpreter of a shorter run of
# the same loop (see execution_loop_bench), before and after the debugger's runs.
reference() {
  "$build/bench/execution_loop_bench" --benchmark_filter=NumericReference --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true 2>/dev/null |
    sed -n 's/^BM_NumericReferenceInterpreter_median.*items_per_second=\([0-9.]*\)M\/s.*/\1/p'
}
before="$(reference)"
for mode in pipe eof terminal; do
  "$build/bench/continuous_run_timer" "$mode" "$runs" "$steps" -- "$build/bin/nuvradbg" long_run.coe
done
after="$(reference)"
echo "numeric reference interpreter: $before million steps/s before, $after after"
echo "target: at least 200 million steps/s (0.4 of the reference's usual 500)"
