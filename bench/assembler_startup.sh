#!/usr/bin/env bash
# The whole nuvrasm run (all seven passes) on the largest source it accepts, timed against
# starting a process that does nothing (/bin/true); the two are run alternately.
#
#   bench/assembler_startup.sh [RUNS]     RUNS runs of each (default 200)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-200}"
build="$root/build/bench"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if ! (cd "$root" && cmake --workflow --preset bench >"$work/build.log" 2>&1); then
  cat "$work/build.log" >&2
  exit 1
fi
python3 "$root/bench/make_sources.py" "$work"
template="$(cd "$root" && git ls-files --full-name '*nuvrasm.dat' | head -n 1)"
[ -n "$template" ] && cp "$root/$template" "$work/"

cd "$work"
"$build/assembler/nuvrasm" largest >largest.console
if ! grep -q '^NUVRASM complete\.' largest.console; then
  echo "largest.nvx did not assemble completely:" >&2
  tail -n 20 largest.console >&2
  exit 1
fi
echo "cores: $(nproc)"
"$build/bench/alternating_timer" "$runs" -- "$build/assembler/nuvrasm" largest -- /bin/true
echo "target: ratio at most 1.5"
