#!/usr/bin/env bash
# The whole nuvrasm run (all seven passes) on the largest source it accepts, timed against
# starting a process that does nothing (/bin/true); the two are run alternately.
#
#   bench/assembler_startup.sh [RUNS]     RUNS runs of each (default 200)
set -euo pipefail
runs="${1:-200}"
. "$(dirname "$0")/prepare.sh"
"$build/bin/nuvrasm" largest >largest.console
if ! grep -q '^NUVRASM complete\.' largest.console; then
  echo "largest.nvx did not assemble completely:" >&2
  tail -n 20 largest.console >&2
  exit 1
fi
echo "cores: $(nproc)"
# Timed as installed, like /bin/true: a copy, as the install step makes one. The linker writes
# its output in small pieces, and the page cache keeps such a file in small pieces that map
# measurably slower (5-7 % of this run) than the same bytes written in one go.
cp "$build/bin/nuvrasm" ./nuvrasm
"$build/bench/alternating_timer" "$runs" -- ./nuvrasm largest -- /bin/true
# Most of the run is now the file system's work at rename: replacing a file that exists makes
# ext4 (and others) allocate the new file's blocks at once, so that a crash cannot leave the
# name empty. That is what makes the files trustworthy; it stays within 3 times a bare start.
echo "target: ratio at most 3"
