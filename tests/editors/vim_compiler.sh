#!/usr/bin/env bash
# Checks the Vim compiler plugin in VIMFILES (a directory with compiler/, as Vim searches it)
# with a real Vim: `:compiler nuvrasm` and `:make` on faulty sources run the nuvrasm found in
# BIN_DIR, drop its console and give one quickfix entry per error or warning (three for a file
# with three errors), with file, line, kind and text; notes join the entry before them.
# Usage: vim_compiler.sh VIMFILES BIN_DIR WORK_DIR    (exit status 77: Vim is not installed)
set -euo pipefail
vimfiles=$1 bin_dir=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v vim >/dev/null; then
  echo "SKIPPED: vim is not installed (Debian: vim)"
  exit 77
fi
rm -rf "$work" && mkdir -p "$work"
failures=0

# Runs Vim in WORK_DIR on FILE with the plugin, then the Ex commands of $2, and writes every
# quickfix entry as "file|line|kind|valid|text" (a newline in the text as \n) to entries.txt.
quickfix_of() {
  local file=$1 commands=$2 shell=$3
  rm -f "$work/entries.txt"
  (cd "$work" && PATH="$bin_dir:$PATH" SHELL=$shell HOME=$work \
    vim -es -N -u NONE -i NONE --cmd "set runtimepath^=$vimfiles" \
      -c "$commands" \
      -c "call writefile(map(getqflist(), {_, e -> bufname(e.bufnr) . '|' . e.lnum . '|' . e.type . '|' . e.valid . '|' . substitute(e.text, '\n', '\\\\n', 'g')}), 'entries.txt')" \
      -c 'qa!' "$file" </dev/null >/dev/null) || true
}

expect_entries() {
  local what=$1 expected=$2
  local actual
  actual=$(cat "$work/entries.txt" 2>/dev/null || echo "(no entries written)")
  if [ "$actual" != "$expected" ]; then
    echo "FAIL: $what"
    echo "  expected:"; sed 's/^/    /' <<<"$expected"
    echo "  got:"; sed 's/^/    /' <<<"$actual"
    failures=$((failures + 1))
  fi
}

# A label on two lines (a warning at the later one), then an operand naming an undeclared label.
printf '%s\n' 'loop: LOAD s0, 05' 'ADD s0, 01' 'loop: SUB s0, 01' 'JUMP NZ, lopo' >"$work/prog.nvx"
expected_run="prog.nvx|3|W|1|label 'loop' is also on line 1; operands refer to this last one
prog.nvx|4|E|1|Label 'lopo' used in Operand has not been declared. Check label characters (labels are case sensitive). CONSTANT directives must occur before label is used."
for shell in /bin/sh bash; do
  command -v "$shell" >/dev/null || continue
  quickfix_of prog.nvx 'compiler nuvrasm | silent make!' "$(command -v "$shell")"
  expect_entries ":make with SHELL=$shell" "$expected_run"
done
# Three mistakes, found by three passes, in one run: three entries, the note joined to its error.
printf '%s\n' '; three mistakes' 'start: LAOD s0, 05' 'my label: ADD s0, 01' 'JUMP nowhere' >"$work/three.nvx"
quickfix_of three.nvx 'compiler nuvrasm | silent make!' /bin/sh
expect_entries ":make on three errors" "three.nvx|2|E|1|Could not determine instruction type for above line.\\ndid you mean 'LOAD'?
three.nvx|3|E|1|Label: my label contains illegal characters. Valid caharcters are 'a' to 'z', 'A' to 'Z', '0' to '9', and underscore. Labels are case sensitive and must not contain spaces.
three.nvx|4|E|1|Label 'nowhere' used in Operand has not been declared. Check label characters (labels are case sensitive). CONSTANT directives must occur before label is used."

# A file whose name begins with "-" is still the file, not an option.
printf '%s\n' 'JUMP nowhere' >"$work/-dash.nvx"
quickfix_of prog.nvx 'edit -dash.nvx | compiler nuvrasm | silent make!' /bin/sh
expect_entries ":make on a name beginning with -" "-dash.nvx|1|E|1|Label 'nowhere' used in Operand has not been declared. Check label characters (labels are case sensitive). CONSTANT directives must occur before label is used."

# :make ran in Vim's directory: the console went nowhere, the files are not written (an error).
[ ! -e "$work/prog.log" ] || { echo "FAIL: a failing run wrote prog.log"; failures=$((failures + 1)); }

# Notes join the error or warning before them; a line of no known form stays as text.
printf '%s\n' 'prog.nvx:2: error: Could not determine instruction type for above line.' \
  "prog.nvx:2: note: did you mean 'LOAD'?" \
  "prog.nvx:5: warning: label 'ab' is read as the number AB in an operand, so no operand can refer to it" \
  'prog.nvx:7: error: Operands missing for instruction in above line.' \
  "prog.nvx:7: note: first note" "prog.nvx:7: note: second note" \
  'prog.nvx: too many errors; the first 50 are shown' >"$work/errors.txt"
quickfix_of prog.nvx 'compiler nuvrasm | cgetfile errors.txt' /bin/sh
expect_entries "notes joined to their entry" "prog.nvx|2|E|1|Could not determine instruction type for above line.\\ndid you mean 'LOAD'?
prog.nvx|5|W|1|label 'ab' is read as the number AB in an operand, so no operand can refer to it
prog.nvx|7|E|1|Operands missing for instruction in above line.\\nfirst note\\nsecond note
|0||0|prog.nvx: too many errors; the first 50 are shown"

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "quickfix entries as expected"
