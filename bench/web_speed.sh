#!/usr/bin/env bash
# Builds the web preset and prints the page's speed in headless Chromium (bench/web_speed.mjs).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if ! (cd "$root" && cmake --preset web && cmake --build --preset web) >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  exit 1
fi
python3 "$root/bench/make_sources.py" "$work"
node "$root/bench/web_speed.mjs" --site "$root/build/web/site" --modules "$root/build/web/web/npm/node_modules" \
  --sources "$work"
