#!/usr/bin/env bash
# Completes nuvrasm, nuvradbg, nuvrasim and nuvradap command lines in bash with the completions in COMPLETIONS_DIR,
# put where bash-completion looks for a user's own (~/.local/share/bash-completion/completions)
# and loaded by name the way it loads them on first use, and compares the offered words with
# the words a user should be offered in a directory of sample files.
# Usage: bash_completion.sh COMPLETIONS_DIR WORK_DIR
set -uo pipefail
completions=$1 work=$2
library=/usr/share/bash-completion/bash_completion
if [ ! -r "$library" ]; then
  echo "SKIPPED: bash-completion is not installed (Debian: bash-completion)"
  exit 0
fi

export HOME=$work/home
unset XDG_DATA_HOME BASH_COMPLETION_USER_DIR
user_completions=$HOME/.local/share/bash-completion/completions
rm -rf "$work" && mkdir -p "$user_completions" "$work/files/sub dir" "$work/files/src"
cp "$completions/nuvrasm" "$completions/nuvradbg" "$completions/nuvrasim" "$completions/nuvrals" "$completions/nuvradap" "$user_completions/"
cd "$work/files" || exit 1
touch a.nvx B.NVX 'two words.nvx' notes.txt a.coe C.COE a.hex a.log src/echo.nvx src/echo.coe
mkdir -p demo.nvx.d

# shellcheck source=/dev/null
source "$library"

failures=0
# expect PROGRAM WORD OFFERED...: completing WORD as the first argument of PROGRAM offers
# exactly OFFERED (in any order; none for no words). expect_after PROGRAM PREVIOUS WORD
# OFFERED...: the same for WORD as the second argument, after PREVIOUS.
expect() {
  complete_and_compare "$1" "" "${@:2}"
}
expect_after() {
  complete_and_compare "$1" "$2" "${@:3}"
}
complete_and_compare() {
  local program=$1 previous=$2 word=$3
  shift 3
  __load_completion "$program" || { echo "no completion found for $program"; failures=$((failures + 1)); return; }
  local registration function
  registration=$(complete -p "$program" 2>/dev/null)
  function=${registration#*-F }
  function=${function%% *}
  if [ -n "$previous" ]; then
    COMP_WORDS=("$program" "$previous" "$word") COMP_CWORD=2 COMP_LINE="$program $previous $word"
  else
    COMP_WORDS=("$program" "$word") COMP_CWORD=1 COMP_LINE="$program $word"
  fi
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  "$function" "$program" "$word" "${previous:-$program}" 2>/dev/null
  local got want
  [ -n "$previous" ] && program="$program $previous"
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort)
  want=$(printf '%s\n' "$@" | sed '/^$/d' | sort)
  if [ "$got" != "$want" ]; then
    echo "$program '$word': offered [${got//$'\n'/|}], expected [${want//$'\n'/|}]"
    failures=$((failures + 1))
  fi
}

expect nuvrasm '' a.nvx B.NVX 'two words.nvx' 'sub dir' src demo.nvx.d
expect nuvrasm 'a' a.nvx
expect nuvrasm 'src/' src/echo.nvx
expect nuvrasm 'su' 'sub dir'
expect nuvrasm '--' --quiet --mem --help --version
expect nuvrasm '-' -q --quiet --mem --help --version
expect nuvrasm '--v' --version
expect_after nuvrasm -q '--m' --mem
expect_after nuvrasm -q 'a' a.nvx
expect_after nuvrasm -- '-' 
expect_after nuvrasm a.nvx '-'
expect nuvradbg '' a.coe C.COE 'sub dir' src demo.nvx.d
expect nuvradbg 'src/e' src/echo.coe
expect nuvradbg 'n'
expect nuvradbg '--h' --help
expect nuvradbg '--' --break --symbols --help --version
expect_after nuvradbg --break ''
expect_after nuvradbg --symbols '--b' --break
expect_after nuvradbg --symbols 'src/e' src/echo.coe
expect nuvrasim '' a.coe C.COE 'sub dir' src demo.nvx.d
expect nuvrasim '--u' --until-output
expect nuvrasim '--in' --input --inputs --interrupt --interrupt-every
expect nuvrasim '--ex' --expect-output --expect
expect nuvrasim '-' --log --no-log -i --input --inputs --hold -b --break --until-output -n --max-steps --interrupt \
  --interrupt-every --stop-on-warning --expect-output --expect -t --trace --vcd --coverage --profile --source --stats \
  --clock --help --version
expect_after nuvrasim --expect ''
expect nuvrasim '--pro' --profile
expect_after nuvrasim --source '' a.nvx B.NVX 'two words.nvx' 'sub dir' src demo.nvx.d
expect_after nuvrasim --coverage 'n' notes.txt
expect_after nuvrasim --clock 'a'
expect_after nuvrasim --log '' a.log 'sub dir' src demo.nvx.d
expect_after nuvrasim --vcd 'n' notes.txt
expect_after nuvrasim -b ''
expect_after nuvrasim -n 'a'
expect_after nuvrasim -t 'src/' src/echo.nvx src/echo.coe
expect nuvrals '' --stdio --help --version
expect nuvrals '--v' --version
expect_after nuvrals --stdio ''
expect nuvradap '' --help --version
expect nuvradap '--v' --version
expect_after nuvradap --help ''

if [ "$failures" -ne 0 ]; then
  echo "$failures completion(s) differ"
  exit 1
fi
echo "completions as expected"
