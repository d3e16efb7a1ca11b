#!/usr/bin/env bash
# Checks the Vim file-type detection and syntax of NVX sources in VIMFILES (a directory with
# ftdetect/ and syntax/, as Vim searches it) with a real Vim, on a sample source.
# Usage: vim_syntax.sh VIMFILES WORK_DIR
set -euo pipefail
vimfiles=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v vim >/dev/null; then
  echo "SKIPPED: vim is not installed (Debian: vim)"
  exit 0
fi
rm -rf "$work" && mkdir -p "$work"
# The sample is copied so that no other file-type rule can claim it by its directory.
cp "$here/fixtures/sample.nvx" "$work/sample.nvx"
status=0
HOME=$work vim -es -N -u NONE -i NONE --cmd "set runtimepath^=$vimfiles" \
  --cmd "let g:sample = '$work/sample.nvx' | let g:result = '$work/result'" \
  -S "$here/vim_syntax_check.vim" </dev/null || status=$?
if [ "$status" -ne 0 ] || [ -s "$work/result" ]; then
  echo "Vim (status $status) found:"
  cat "$work/result" 2>/dev/null || echo "no result written"
  exit 1
fi
echo "file type and highlight groups as expected"
