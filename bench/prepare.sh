# Sourced by the benchmark scripts: builds the bench preset and prepares a scratch directory
# holding the generated sources and the template. Sets root, build and work, and changes into
# work (removed again when the script exits). assemble_long_run assembles the long run there.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/bench"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if ! (cd "$root" && cmake --workflow --preset bench >"$work/build.log" 2>&1); then
  cat "$work/build.log" >&2
  exit 1
fi
python3 "$root/bench/make_sources.py" "$work"
cp "$root/data/nuvrasm.dat" "$work/"
cd "$work"

# Assembles long_run.nvx, sets steps to its step count up to its OUTPUT and prints it with the
# machine's core count.
assemble_long_run() {
  "$build/bin/nuvrasm" long_run >long_run.console || true
  if [ ! -s long_run.coe ]; then
    echo "long_run.nvx did not assemble:" >&2
    tail -n 20 long_run.console >&2
    exit 1
  fi
  steps="$(cat long_run.steps)"
  echo "cores: $(nproc)"
  echo "program: $steps steps up to its OUTPUT"
}
