#!/usr/bin/env bash
# The README's CI example, as a user's job runs it: the built programs on PATH, the thermostat
# and the template copied into a fresh directory, then the README's lines word for word.
# Usage: readme_ci_example.sh BIN_DIR SOURCE_DIR WORK_DIR
set -uo pipefail
bin=$1 source=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
cp "$source/examples/thermostat.nvx" "$source/data/nuvrasm.dat" .
export PATH="$bin:$PATH"

# The example's lines, taken from the README itself so that the two cannot drift apart.
sed -n '/^A firmware test in CI/,/^`man nuvrasim`/p' "$source/README.md" | sed -n 's/^    //p' >ci_job.sh
if ! grep -q 'nuvrasim' ci_job.sh; then
  echo "the README's CI example was not found"
  exit 1
fi
if ! bash ci_job.sh; then
  echo "the README's CI example failed:"
  cat ci_job.sh run.out 2>/dev/null
  exit 1
fi
expected='1 INPUT 10 30
6 OUTPUT 20 FF
8 INPUT 10 4A
14 OUTPUT 20 00
stopped after 14 steps at 08: output to port 20'
if [ "$(cat run.out)" != "$expected" ]; then
  echo "the run's output differs from the README's:"
  cat run.out
  exit 1
fi
echo "the README's CI example passes"
