#!/usr/bin/env bash
# Kills nuvrasm at each of its file-system calls in turn and checks what the run leaves:
#   kill_at_every_file_call.sh NUVRASM TEMPLATE
# For each system call below and each N from 1 on, one run is killed (SIGKILL, by strace) at
# the Nth call of that kind, until a run gets through all of them. Done once with the outputs
# of another program already in place and once in a directory without outputs. After every
# run each output name must hold the earlier complete file, the new complete file, or nothing
# where nothing was; a killed run may leave its temporary files (".NAME.XXXXXX"), a run that
# ends by itself none. Exit 77 means skipped (no strace, or it cannot trace).
set -euo pipefail

assembler=$1
template=$2
command -v strace >/dev/null || { echo "no strace"; exit 77; }
strace -o /dev/null true 2>/dev/null || { echo "strace cannot trace here"; exit 77; }

calls=(openat open creat read write close rename renameat renameat2 unlink unlinkat
  newfstatat fstat stat lstat statx readlink readlinkat faccessat faccessat2 fchmod fchown)
outputs=(format.nvx prog.log prog.coe prog.hex prog.edn)
temporary_form='^\.(format\.nvx|prog\.(log|coe|hex|edn))\.[A-Za-z0-9]{6}$'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The earlier program and the new one give different bytes in every output.
mkdir earlier new
printf 'old: LOAD s1, 07\nADD s1, 01\nOUTPUT s1, 02\nJUMP old\n' >earlier/prog.nvx
printf 'start: LOAD s0, 05\nJUMP start\n' >new/prog.nvx
for d in earlier new; do
  cp "$template" "$d/nuvrasm.dat"
  (cd "$d" && "$assembler" prog >console) || { echo "the $d program does not assemble"; cat "$d/console"; exit 1; }
done
for name in "${outputs[@]}"; do
  if cmp -s "earlier/$name" "new/$name"; then echo "earlier and new $name are alike"; exit 1; fi
done

failures=0
fail() {
  echo "$*"
  failures=$((failures + 1))
}

# Checks the directory `run` after a run with status $2; $3 says whether earlier outputs were there.
check() {
  local run=$1 status=$2 with_earlier=$3 name entry
  for name in "${outputs[@]}"; do
    if [ -e "$run/$name" ]; then
      cmp -s "$run/$name" "new/$name" || { [ "$with_earlier" = yes ] && cmp -s "$run/$name" "earlier/$name"; } ||
        fail "$run: $name is neither the earlier nor the new file"
    elif [ "$with_earlier" = yes ]; then
      fail "$run: $name is gone"
    fi
  done
  for entry in $(ls -A "$run"); do
    case " prog.nvx nuvrasm.dat console ${outputs[*]} " in *" $entry "*) continue ;; esac
    if [ "$status" -eq 0 ]; then
      fail "$run: a complete run left $entry"
    elif ! [[ $entry =~ $temporary_form ]]; then
      fail "$run: a killed run left $entry, which is no temporary file of an output"
    fi
  done
}

runs=0
killed=0
for with_earlier in yes no; do
  for call in "${calls[@]}"; do
    for ((n = 1; ; n++)); do
      run="run-$with_earlier-$call-$n"
      mkdir "$run"
      cp new/prog.nvx new/nuvrasm.dat "$run/"
      if [ "$with_earlier" = yes ]; then
        for name in "${outputs[@]}"; do cp "earlier/$name" "$run/"; done
      fi
      status=0
      (cd "$run" && strace -f -o /dev/null -e "inject=$call:signal=KILL:when=$n" \
        "$assembler" prog >console 2>&1) 2>/dev/null || status=$?
      runs=$((runs + 1))
      [ "$status" -eq 137 ] && killed=$((killed + 1))
      if [ "$status" -ne 0 ] && [ "$status" -ne 137 ]; then
        fail "$run: status $status"
      fi
      check "$run" "$status" "$with_earlier"
      if [ "$status" -eq 0 ]; then
        grep -q '^NUVRASM complete\.$' "$run/console" || fail "$run: completed without its last line"
        for name in "${outputs[@]}"; do cmp -s "$run/$name" "new/$name" || fail "$run: $name is not the new file"; done
        rm -rf "$run"
        break
      fi
      rm -rf "$run"
    done
  done
done
# Each kind of call that a run makes gives one killed run per call: a test that killed none
# would prove nothing.
[ "$killed" -gt 0 ] || fail "no run was killed: strace injected nothing"
echo "$runs runs, $killed killed, $failures faults"
[ "$failures" -eq 0 ]
