#!/usr/bin/env bash
# Runs the README's quick-start block as a script, exactly as typed, in a fresh clone of the
# repository at its current commit (what a new user gets; changes not yet committed are not in
# it). The block lies between the lines "<!-- quick start: begin -->" and
# "<!-- quick start: end -->"; its indented lines are the commands. Standard input is at its
# end, as in CI, so the debugger ends as at key X.
# Usage: quick_start.sh SOURCE_DIR WORK_DIR    (exit status 77: no git, or no git repository)
set -euo pipefail
source_dir=$1 work=$2

if ! command -v git >/dev/null || ! commit=$(git -C "$source_dir" rev-parse --verify -q HEAD); then
  echo "SKIPPED: git or the repository's history is missing"
  exit 77
fi
rm -rf "$work" && mkdir -p "$work"

script=$work/quick_start_block.sh
awk '/^<!-- quick start: end -->$/ { inside = 0 }
     inside && /^    / { print substr($0, 5) }
     /^<!-- quick start: begin -->$/ { inside = 1; found = 1 }
     END { exit found ? 0 : 1 }' "$source_dir/README.md" >"$script" ||
  { echo "FAIL: README.md has no quick-start block between its markers"; exit 1; }
echo "the quick-start block:"; sed 's/^/    /' "$script"
for command in 'cmake --workflow --preset demo' 'nuvrasm demo' 'nuvradbg demo' 'nuvrasim -n 10 demo'; do
  grep -q "^$command" "$script" || { echo "FAIL: the block lacks '$command'"; exit 1; }
done

git clone -q --no-checkout "$source_dir" "$work/clone"
git -C "$work/clone" checkout -q --detach "$commit"

# A shell of its own, stopping at the first failing command, on a PATH without any nuvrasm or
# nuvradbg or nuvrasim: the block must find the programs it builds by itself.
clean_path=
IFS=: read -ra path_dirs <<<"$PATH"
for dir in "${path_dirs[@]}"; do
  [ -n "$dir" ] && [ ! -e "$dir/nuvrasm" ] && [ ! -e "$dir/nuvradbg" ] && [ ! -e "$dir/nuvrasim" ] &&
    clean_path+=${clean_path:+:}$dir
done
status=0
(cd "$work/clone" && PATH=$clean_path bash -e "$script" </dev/null >"$work/output.txt" 2>"$work/errors.txt") ||
  status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: the block ended with status $status"
  tail -n 40 "$work/output.txt" "$work/errors.txt"
  exit 1
fi

failures=0
expect_line() {
  grep -qxF -- "$1" "$work/output.txt" || { echo "FAIL: no line '$1' in the output"; failures=$((failures + 1)); }
}
# The demo workflow's run and the block's own run of nuvrasm, then the debugger to its end.
[ "$(grep -cxF 'NUVRASM complete.' "$work/output.txt")" -eq 2 ] ||
  { echo "FAIL: 'NUVRASM complete.' is not there twice"; failures=$((failures + 1)); }
expect_line 'NUVRADBG - Debugger for the NUVRA processor - version 1.00'
expect_line 'ADDRESS = 00    INSTRUCTION = 0000    LOAD s0,00'
expect_line 'NUVRADBG complete.'
# nuvrasim: 00 LOAD, then ADD, SUB and JUMP NZ back to 01 three times: the eleventh step is at 01.
grep -qxF 'stopped after 10 steps at 01: step limit' "$work/errors.txt" "$work/output.txt" ||
  { echo "FAIL: nuvrasim did not stop after 10 steps at 01"; failures=$((failures + 1)); }
for file in format.nvx demo.log demo.coe demo.hex demo.edn; do
  [ -s "$work/clone/build/demo/demo/$file" ] || { echo "FAIL: no $file in build/demo/demo"; failures=$((failures + 1)); }
done
[ "$failures" -eq 0 ] || exit 1
echo "the quick start works as typed"
