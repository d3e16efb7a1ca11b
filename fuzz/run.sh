#!/usr/bin/env bash
# Runs each fuzz target for the given number of seconds, starting from its seed corpus, and
# fails on any finding (crash, sanitizer report, leak, time-out). New inputs go to a scratch
# directory; findings are kept in <build>/fuzz/findings/<target>/ to reproduce with
#   <build>/fuzz/<target>_fuzz <finding>
# Usage: fuzz/run.sh <seconds> [build directory, default build/fuzz]
set -euo pipefail
seconds=${1:?usage: fuzz/run.sh <seconds> [build directory]}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${2:-$root/build/fuzz}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

status=0
for target in assembler_fuzz debugger_fuzz listing_fuzz stimulus_fuzz protocol_fuzz language_server_fuzz adapter_fuzz; do
  if [ ! -x "$build/fuzz/$target" ]; then
    echo "== $target: not built, skipped"
    continue
  fi
  seeds=$root/fuzz/corpus/${target%_fuzz}
  findings=$build/fuzz/findings/$target
  mkdir -p "$scratch/$target" "$findings"
  log=$build/fuzz/$target.log
  echo "== $target: $seconds s from $(ls "$seeds" | wc -l) seeds"
  if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
      -print_final_stats=1 -artifact_prefix="$findings/" -dict="$root/fuzz/${target%_fuzz}.dict" \
      "$scratch/$target" "$seeds" >"$log" 2>&1; then
    result=passed
  else
    result=FAILED
    status=1
    grep -m1 -A25 -E 'Invariant broken|^==[0-9]+==ERROR|runtime error|ALARM|out-of-memory|deadly signal' "$log" ||
      tail -40 "$log"
    grep -E '^SUMMARY|Test unit written' "$log" || true
  fi
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
  echo "$target: $result, ${executions:-?} executions in $seconds s, $coverage (log: $log)"
done
exit $status
