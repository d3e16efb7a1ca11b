#!/usr/bin/env bash
# The README's dap-mode snippet (between its two marker lines) loaded into a real Emacs in batch
# mode: a session on an example with the built nuvradap on PATH, stepped into, over and out of
# its calls, each stop at its routine and line. Skipped (77) without Emacs or dap-mode.
# Usage: emacs_dap.sh SOURCE_DIR BIN_DIR WORK_DIR
set -euo pipefail
source_dir=$1 bin_dir=$2 work=$3
command -v emacs >/dev/null || { echo "SKIPPED: no emacs"; exit 77; }
emacs --batch --eval "(progn (package-initialize) (require 'dap-mode))" >/dev/null 2>&1 ||
  { echo "SKIPPED: no dap-mode (Debian: elpa-dap-mode)"; exit 77; }

rm -rf "$work" && mkdir -p "$work"
sed -n '/^;; nuvra dap-mode begin$/,/^;; nuvra dap-mode end$/p' "$source_dir/README.md" >"$work/snippet.el"
[ -s "$work/snippet.el" ] || { echo "the README has no dap-mode snippet between its markers"; exit 1; }
cp "$source_dir/examples/nested.nvx" "$work/"
cd "$work"
PATH="$bin_dir:$PATH" timeout 120 emacs --batch -l "$source_dir/tests/editors/emacs_dap_check.el" 2>&1 |
  grep -v '^Loading'
