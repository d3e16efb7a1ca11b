#!/usr/bin/env bash
# Rebuilds the seed corpora from the example programs, the test fixtures and the template.
#   assembler seeds: <source> "\n%%nuvrasm.dat%%\n" <template>
#   debugger seeds:  <.coe> "\n%%\n" <keys> "\n%%\n" <reply lines>
# The .coe files of the examples are made by the built assembler.
# Usage: fuzz/make_corpus.sh [nuvrasm binary, default build/default/bin/nuvrasm]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
nuvrasm=$(realpath "${1:-$root/build/default/bin/nuvrasm}")
template=$root/data/nuvrasm.dat
max=12000  # seeds stay small, so the fuzzer mutates them quickly
asm=$root/fuzz/corpus/assembler
dbg=$root/fuzz/corpus/debugger
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
rm -rf "$asm" "$dbg"
mkdir -p "$asm" "$dbg"

small() { [ "$(stat -c %s "$1")" -le "$max" ]; }
replies=$'7F\n00\nab\n1\nG1\n  7f  \n"12"\n7,F\n'

# A name for a seed from its path below the root: examples/demo.nvx gives examples-demo.
seedName() { local path=${1#"$root"/}; path=${path%.*}; echo "${path//\//-}"; }
sources() { find "$root"/examples "$root"/tests/assembler/fixtures "$root"/tests/debugger/fixtures -name '*.nvx' 2>/dev/null | sort; }

for source in $(sources); do
  small "$source" || continue
  name=$(seedName "$source")
  { cat "$source"; printf '\n%%%%nuvrasm.dat%%%%\n'; cat "$template"; } >"$asm/$name"
done
# Debugger seeds: hand-made .coe fixtures, and the .coe files of the example and fixture
# programs, with the example's key script where there is one.
for coe in $(find "$root"/tests/debugger/fixtures -name '*.coe' 2>/dev/null | sort); do
  small "$coe" || continue
  { cat "$coe"; printf '\n%%%%\nSSPSHSISX\n%%%%\n'; printf '%s' "$replies"; } >"$dbg/$(seedName "$coe")"
done
for source in $(sources); do
  program=$(basename "$source" .nvx)
  work=$scratch/$(seedName "$source")
  mkdir -p "$work"
  cp "$source" "$template" "$work/"
  (cd "$work" && "$nuvrasm" "$program" >/dev/null) || true
  [ -f "$work/$program.coe" ] || continue
  keys=$root/examples/$program.keys
  { cat "$work/$program.coe"; printf '\n%%%%\n'; if [ -f "$keys" ]; then cat "$keys"; fi; printf 'SPSX\n%%%%\n'
    printf '%s' "$replies"; } >"$dbg/$(seedName "$source")"
done
# Hand-made debugger seeds: odd words (lower case, non-hex digits, short lines) and continuous
# execution that a delayed key stops (byte FE, then the delay in steps of 16 glances).
{
  printf 'h\nh\nh\nh\nh\nh\n0Azz, 4a01, 4Bf1, 0, C0, 8030, 80F0, E010, A010, B0?0\n'
  for _ in $(seq 15); do printf '8000, 9501, 0A05\n'; done
  printf '\n%%%%\nSP\376\100SIPX\n%%%%\n%s' "$replies"
} >"$dbg/handmade-odd-words"
{
  printf 'h\nh\nh\nh\nh\nh\n'
  for l in $(seq 16); do printf '4001, 8300, 9D00, D00E, 8080, 8030, 0000, 0000, 0000, 0000, 0000, 0000, 0000, 0000, 0000, 0000, \r\n'; done
  printf '\n%%%%\nP\376\377S\033[AP\376\010IHX\n%%%%\n%s' "$replies"
} >"$dbg/handmade-continuous"

# Each program once more in the mode that compares continuous execution with single steps.
for seed in "$dbg"/*; do
  { sed -n '1,/^%%$/p' "$seed" | head -n -1; printf '%%%%\n\375\100'; } >"$seed-compare"
done

echo "assembler seeds: $(ls "$asm" | wc -l), debugger seeds: $(ls "$dbg" | wc -l)"
