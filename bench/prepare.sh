# Sourced by the benchmark scripts: builds the bench preset and prepares a scratch directory
# holding the generated sources and the template. Sets root, build and work, and changes into
# work (removed again when the script exits).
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
