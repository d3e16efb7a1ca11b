#!/usr/bin/env bash
# Runs the programs of a given git revision and of the current tree over the same inputs
# (tools/make_comparison_inputs.py: the examples, the golden fixtures, the largest source, the
# assembler fuzz corpus, a few hundred generated sources, runs of nuvrasim and failing inputs)
# and fails on any difference in what they leave behind: the files each writes (the assembler's
# outputs, nuvrasim's trace and waveform), its standard output (the console, nuvrasim's port
# lines), its exit status and, with --standard-error, its standard error (the diagnostics,
# nuvrasim's stopped and warning lines).
#
#   tools/compare_with_revision.sh [REVISION] [--current BUILD | --programs NUVRASM NUVRADBG]
#                                  [--simulator NUVRASIM] [--standard-error] [--baseline-cache DIR]
#
# REVISION defaults to 53f72b4. The revision is taken with `git archive` and built in a
# scratch directory, or once into DIR/REVISION with --baseline-cache. The current tree is
# built likewise, unless --current names a build directory holding bin/nuvrasm, bin/nuvradbg
# (and bin/nuvrasim) or --programs names the two programs (and --simulator the third). The runs
# of nuvrasim are compared where both sides have it. Exits 77 when git or the revision is missing
# (a shallow clone, an unpacked archive): nothing was compared.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
revision=53f72b4
current_asm=""
current_dbg=""
current_sim=""
standard_error=false
cache=""
while [ $# -gt 0 ]; do
  case "$1" in
    --current)
      current_asm=$(realpath "$2/bin/nuvrasm"); current_dbg=$(realpath "$2/bin/nuvradbg")
      [ -x "$2/bin/nuvrasim" ] && current_sim=$(realpath "$2/bin/nuvrasim")
      shift 2 ;;
    --programs) current_asm=$(realpath "$2"); current_dbg=$(realpath "$3"); shift 3 ;;
    --simulator) current_sim=$(realpath "$2"); shift 2 ;;
    --standard-error) standard_error=true; shift ;;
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

# Builds the programs of the source tree $1 into $2 (quietly; the log is shown on failure).
build() {
  local -a targets=(nuvrasm nuvradbg)
  [ -d "$1/simulator" ] && targets+=(nuvrasim)
  if ! { cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUVRA_BUILD_TESTS=OFF &&
    cmake --build "$2" -j "$jobs" --target "${targets[@]}"; } >"$scratch/build.log" 2>&1; then
    cat "$scratch/build.log" >&2
    exit 1
  fi
  touch "$2/.complete"
}

# A built program of the baseline: in bin/, or in its program's folder in older trees.
built() {
  local name=$1 folder=$2
  if [ -x "$baseline/build/bin/$name" ]; then echo "$baseline/build/bin/$name"
  elif [ -x "$baseline/build/$folder/$name" ]; then echo "$baseline/build/$folder/$name"
  fi
}

baseline=${cache:+$cache/$commit}
baseline=${baseline:-$scratch/baseline}
if [ ! -e "$baseline/build/.complete" ]; then
  rm -rf "$baseline"
  mkdir -p "$baseline/source"
  git -C "$root" archive "$commit" | tar -x -C "$baseline/source"
  build "$baseline/source" "$baseline/build"
fi
if [ -z "$current_asm" ]; then
  build "$root" "$scratch/current"
  current_asm=$scratch/current/bin/nuvrasm
  current_dbg=$scratch/current/bin/nuvradbg
  current_sim=$scratch/current/bin/nuvrasim
fi
baseline_sim=$(built nuvrasim simulator)
[ -n "$baseline_sim" ] && [ -n "$current_sim" ] || current_sim=""

inputs=$scratch/inputs
python3 "$root/tools/make_comparison_inputs.py" "$root" "$inputs"

# Runs one case: its files copied into a fresh directory, the program run there with the case's
# arguments and its keys (or nothing) on standard input; the directory, the standard output,
# the exit status and, if asked, the standard error are what is compared.
run_case() {
  local program=$1 case=$2 out=$3
  mkdir -p "$out/files"
  find "$case" -maxdepth 1 -type f ! -name args ! -name keys ! -name coe-from ! -name log-from \
    -exec cp {} "$out/files/" \;
  if [ -f "$case/coe-from" ]; then
    cp "$scratch/runs/baseline/asm/$(cat "$case/coe-from")/files/"*.coe "$out/files/"
  fi
  if [ -f "$case/log-from" ]; then
    cp "$scratch/runs/baseline/asm/$(cat "$case/log-from")/files/"*.log "$out/files/"
  fi
  local input=/dev/null
  [ -f "$case/keys" ] && input=$case/keys
  local -a args=()
  mapfile -t args <"$case/args"
  local status=0 errors=/dev/null
  $standard_error && errors=$out/stderr
  (cd "$out/files" && timeout 60 "$program" "${args[@]}" <"$input" >"$out/stdout" 2>"$errors") || status=$?
  echo "$status" >"$out/status"
}

for side in baseline current; do
  asm=$(built nuvrasm assembler)
  dbg=$(built nuvradbg debugger)
  sim=$baseline_sim
  if [ "$side" = current ]; then
    asm=$current_asm
    dbg=$current_dbg
    sim=$current_sim
  fi
  for case in "$inputs"/asm/*/; do
    run_case "$asm" "${case%/}" "$scratch/runs/$side/asm/$(basename "$case")"
  done
  for case in "$inputs"/dbg/*/; do
    run_case "$dbg" "${case%/}" "$scratch/runs/$side/dbg/$(basename "$case")"
  done
  if [ -n "$current_sim" ]; then
    for case in "$inputs"/sim/*/; do
      run_case "$sim" "${case%/}" "$scratch/runs/$side/sim/$(basename "$case")"
    done
  fi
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
# Of more than 50 errors the assembler now keeps the one its console shows among the lines on
# standard error, in the place of the 50th; a baseline from before that keeps the 50th. In a run
# whose standard error ends with the line saying that more were found, the last error before
# that line (with its notes) is left out on both sides, and everything else still compared.
if $standard_error; then
  for errors in "$scratch/runs"/*/asm/*/stderr; do
    grep -q ': too many errors; the first 50 are shown$' "$errors" || continue
    awk '{ line[NR] = $0 } / error: / { last = NR }
         END { for (i = 1; i <= NR; i++) if (i < last || i == NR) print line[i] }' "$errors" >"$errors.kept"
    mv "$errors.kept" "$errors"
  done
fi
# The debugger and simulator cases take their .coe (and .log) from the baseline's assembler runs
# on both sides, so a difference in the assembler shows once, above, and not again there.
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
