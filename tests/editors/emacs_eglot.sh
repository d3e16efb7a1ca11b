#!/usr/bin/env bash
# The README's Emacs snippet in a batch Emacs with Debian's eglot and the built nuvrals on PATH:
# a faulty .nvx file receives its diagnostics.
# Usage: emacs_eglot.sh README PROGRAM_DIR WORK_DIR
set -euo pipefail
readme=$1 programs=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/readme_snippet.sh"
need_tool emacs emacs-nox

rm -rf "$work" && mkdir -p "$work"
readme_snippet "$readme" emacs >"$work/init.el"
[ -s "$work/init.el" ] || { echo "no Emacs snippet in $readme"; exit 1; }
printf '%s\n' 'start: LOAD s0, 00 ; é😀' '  JUMP nowhere' 'bad-x: RETURN' >"$work/prog.nvx"

status=0
(cd "$work" && PATH="$programs:$PATH" HOME="$work" RESULT="$work/result" \
  timeout 60 emacs --batch -l "$work/init.el" \
  -l "$here/emacs_eglot_check.el" </dev/null) || status=$?
cat "$work/result" 2>/dev/null || true
if [ "$status" -ne 0 ] || ! grep -qx 'all checks passed' "$work/result"; then
  echo "Emacs ended with status $status"
  exit 1
fi
