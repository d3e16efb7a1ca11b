#!/usr/bin/env bash
# The README's Neovim snippet in a real headless Neovim with the built nuvrals on PATH: a faulty
# .nvx file receives its diagnostics, a jump to a definition lands on the label, a rename
# changes the label and its use.
# Usage: neovim_lsp.sh README PROGRAM_DIR WORK_DIR
set -euo pipefail
readme=$1 programs=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/readme_snippet.sh"
need_tool nvim neovim

rm -rf "$work" && mkdir -p "$work/config/nvim"
readme_snippet "$readme" neovim >"$work/config/nvim/init.lua"
[ -s "$work/config/nvim/init.lua" ] || { echo "no Neovim snippet in $readme"; exit 1; }
# A label of other characters on line 1 (é one UTF-16 unit, 😀 two, in bytes two and four), an
# undeclared label on line 3, a use of loop on line 4.
printf '%s\n' 'é😀x: LOAD s0, 00 ; é😀' 'loop: ADD s0, 01' '  JUMP nowhere' '  JUMP NZ, loop' >"$work/prog.nvx"

status=0
(cd "$work" && PATH="$programs:$PATH" HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache" RESULT="$work/result" \
  timeout 60 nvim --headless -i NONE -c "luafile $here/neovim_lsp_check.lua" prog.nvx </dev/null) || status=$?
cat "$work/result" 2>/dev/null || true
if [ "$status" -ne 0 ] || ! grep -qx 'all checks passed' "$work/result"; then
  echo "Neovim ended with status $status"
  exit 1
fi
