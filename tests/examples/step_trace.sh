#!/usr/bin/env bash
# The README's trace of every step from a script: a run of S keys piped into nuvradbg shows the
# first instruction and one more per key, then ends as if X had been pressed.
# Usage: step_trace.sh NUVRASM NUVRADBG SOURCE_DIR WORK_DIR
set -euo pipefail
nuvrasm=$1 nuvradbg=$2 source_dir=$3 work=$4

rm -rf "$work" && mkdir -p "$work"
cd "$work"
cp "$source_dir/data/nuvrasm.dat" "$source_dir/examples/demo.nvx" .
"$nuvrasm" demo >/dev/null

status=0
head -c 5 /dev/zero | tr '\0' S | "$nuvradbg" demo >demo.trace || status=$?
expected='ADDRESS = 00    INSTRUCTION = 0000    LOAD s0,00
ADDRESS = 01    INSTRUCTION = 4001    ADD s0,01
ADDRESS = 02    INSTRUCTION = 603C    SUB s0,3C
ADDRESS = 03    INSTRUCTION = 9501    JUMP NZ,01
ADDRESS = 01    INSTRUCTION = 4001    ADD s0,01
ADDRESS = 02    INSTRUCTION = 603C    SUB s0,3C'
steps=$(grep '^ADDRESS' demo.trace)
ends_complete=yes
tail -n 4 demo.trace | cmp -s - <(printf '\n\nNUVRADBG complete.\n\n') || ends_complete=no
if [ "$status" -ne 0 ] || [ "$steps" != "$expected" ] || [ "$ends_complete" != yes ]; then
  echo "status $status, complete at the end: $ends_complete, steps:"; echo "$steps"
  exit 1
fi
echo "six steps traced, then complete"
