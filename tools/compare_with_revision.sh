#!/usr/bin/env bash
# Runs both programs of a given git revision and of the current tree over the same inputs
# (tools/make_comparison_inputs.py: the examples, the golden fixtures, the largest source, the
# assembler fuzz corpus, a few hundred generated sources and failing inputs) and fails on any
# difference in what they leave behind: for the assembler the files it writes, its standard
# output and its exit status; for the debugger its standard output and exit status. Standard
# error is not compared.
#
#   tools/compare_with_revision.sh [REVISION] [--current BUILD | --programs NUVRASM NUVRADBG]
#                                  [--baseline-cache DIR]
#
# REVISION defaults to 53f72b4. The revision is taken with `git archive` and built in a
# scratch directory, or once into DIR/REVISION with --baseline-cache. The current tree is
# built likewise, unless --current names a build directory holding bin/nuvrasm and
# bin/nuvradbg or --programs names the two programs. Exits 77 when git or the revision
# is missing (a shallow clone, an unpacked archive): nothing was compared.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
revision=53f72b4
current_asm=""
current_dbg=""
cache=""
while [ $# -gt 0 ]; do
  case "$1" in
    --current) current_asm=$(realpath "$2/bin/nuvrasm"); current_dbg=$(realpath "$2/bin/nuvradbg"); shift 2 ;;
    --programs) current_asm=$(realpath "$2"); current_dbg=$(realpath "$3"); shift 3 ;;
    --baseline-cache) mkdir -p "$2"; cache=$(cd "$2" && pwd); shift 2 ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) revision=$1; shift ;;
  esac
done
jobs=${COMPARE_JOBS:-6}

if ! commit=$(git -C "$root" rev-parse --verify --quiet "$revision^{commit}" 2>/dev/null); then
  echo "revision $revision is not in this repository: nothing compared"
  exit 77
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Builds the two programs of the source tree $1 into $2 (quietly; the log is shown on failure).
build() {
  if ! { cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUVRA_BUILD_TESTS=OFF &&
    cmake --build "$2" -j "$jobs" --target nuvrasm nuvradbg; } >"$scratch/build.log" 2>&1; then
    cat "$scratch/build.log" >&2
    exit 1
  fi
}

baseline=${cache:+$cache/$commit}
baseline=${baseline:-$scratch/baseline}
if [ ! -x "$baseline/build/assembler/nuvrasm" ] || [ ! -x "$baseline/build/debugger/nuvradbg" ]; then
  rm -rf "$baseline"
  mkdir -p "$baseline/source"
  git -C "$root" archive "$commit" | tar -x -C "$baseline/source"
  build "$baseline/source" "$baseline/build"
fi
if [ -z "$current_asm" ]; then
  build "$root" "$scratch/current"
  current_asm=$scratch/current/bin/nuvrasm
  current_dbg=$scratch/current/bin/nuvradbg
fi

inputs=$scratch/inputs
python3 "$root/tools/make_comparison_inputs.py" "$root" "$inputs"

# Runs one case: its files copied into a fresh directory, the program run there with the case's
# arguments and its keys (or nothing) on standard input; the directory, the standard output and
# the exit status are what is compared.
run_case() {
  local program=$1 case=$2 out=$3
  mkdir -p "$out/files"
  find "$case" -maxdepth 1 -type f ! -name args ! -name keys ! -name coe-from -exec cp {} "$out/files/" \;
  if [ -f "$case/coe-from" ]; then
    cp "$scratch/runs/baseline/asm/$(cat "$case/coe-from")/files/"*.coe "$out/files/"
  fi
  local input=/dev/null
  [ -f "$case/keys" ] && input=$case/keys
  local -a args=()
  mapfile -t args <"$case/args"
  local status=0
  (cd "$out/files" && timeout 60 "$program" "${args[@]}" <"$input" >"$out/stdout" 2>/dev/null) || status=$?
  echo "$status" >"$out/status"
}

for side in baseline current; do
  asm=$baseline/build/assembler/nuvrasm
  dbg=$baseline/build/debugger/nuvradbg
  if [ "$side" = current ]; then
    asm=$current_asm
    dbg=$current_dbg
  fi
  for case in "$inputs"/asm/*/; do
    run_case "$asm" "${case%/}" "$scratch/runs/$side/asm/$(basename "$case")"
  done
  for case in "$inputs"/dbg/*/; do
    run_case "$dbg" "${case%/}" "$scratch/runs/$side/dbg/$(basename "$case")"
  done
done
# Outputs are now replaced whole: a run that fails while writing a file leaves none of it,
# where the baseline left the part it had written. A file found only in the baseline of a run
# that failed the same way on both sides is that part, and no difference.
for case in "$scratch/runs/baseline/asm"/*/; do
  current=$scratch/runs/current/asm/$(basename "$case")
  status=$(cat "$case/status")
  [ "$status" != 0 ] && [ "$status" = "$(cat "$current/status")" ] || continue
  for file in "$case/files"/*; do
    [ -e "$current/files/$(basename "$file")" ] || rm -f "$file"
  done
done
# The debugger cases take their .coe from the baseline's assembler runs on both sides, so a
# difference in the assembler shows once, above, and not again here.
cases=$(find "$scratch/runs/baseline" -mindepth 2 -maxdepth 2 -type d | wc -l)
if diff -r -q "$scratch/runs/baseline" "$scratch/runs/current" >"$scratch/differences"; then
  echo "no difference between $revision and the current tree over $cases cases"
  exit 0
fi
echo "differences between $revision and the current tree:"
sed "s|$scratch/runs/||g" "$scratch/differences" | head -50
first=$(sed -n '1s/^Files \([^ ]*\) and \([^ ]*\) differ$/\1 \2/p' "$scratch/differences")
if [ -n "$first" ]; then
  # shellcheck disable=SC2086
  diff -a $first | head -20 || true
fi
exit 1
