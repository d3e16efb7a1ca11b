#!/usr/bin/env bash
# Kills nuvrasm at each of its file-system calls in turn and checks what the run leaves:
#   kill_at_every_file_call.sh NUVRASM TEMPLATE
# For each system call below and each N from 1 on, one run is sent a signal (by strace) at
# the Nth call of that kind, until a run gets through all of them. Done once with the outputs
# of another program already in place and once in a directory without outputs, with SIGKILL
# and again with SIGTERM. After every run each output name must hold the earlier complete
# file, the new complete file, or nothing where nothing was. A run killed by SIGKILL may leave
# its temporary files (".NAME.XXXXXX"); one ended by SIGTERM, which the assembler catches to
# remove them, and a run that ends by itself leave none. Exit 77 means skipped (no strace, or
# it cannot trace).
set -euo pipefail

assembler=$1
template=$2
command -v strace >/dev/null || { echo "no strace"; exit 77; }
strace -o /dev/null true 2>/dev/null || { echo "strace cannot trace here"; exit 77; }

calls=(openat open creat read write close rename renameat renameat2 unlink unlinkat
  newfstatat fstat stat lstat statx readlink readlinkat faccessat faccessat2 fchmod fchown)
outputs=(format.nvx prog.log prog.coe prog.hex prog.edn)
temporary_form='^\.(format\.nvx|prog\.(log|coe|hex|edn))\.[A-Za-z0-9]{6}$'

# LeakSanitizer cannot work under a tracer; a sanitized build is checked for leaks elsewhere.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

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

# Checks the directory `run` after a run with status $2; $3 says whether earlier outputs were
# there, $4 whether the run may leave temporary files.
check() {
  local run=$1 status=$2 with_earlier=$3 may_leave=$4 name entry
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
    if [ "$may_leave" = no ]; then
      fail "$run: a run with status $status left $entry"
    elif ! [[ $entry =~ $temporary_form ]]; then
      fail "$run: a killed run left $entry, which is no temporary file of an output"
    fi
  done
}

# One run in a fresh directory, sent `signal` at the `n`th call of `call`; sets status.
run_once() {
  local signal=$1 with_earlier=$2 call=$3 n=$4 name
  run="run-$signal-$with_earlier-$call-$n"
  mkdir "$run"
  cp new/prog.nvx new/nuvrasm.dat "$run/"
  if [ "$with_earlier" = yes ]; then
    for name in "${outputs[@]}"; do cp "earlier/$name" "$run/"; done
  fi
  status=0
  (cd "$run" && strace -f -o /dev/null -e "inject=$call:signal=$signal:when=$n" \
    "$assembler" prog >console 2>&1) 2>/dev/null || status=$?
  runs=$((runs + 1))
}

runs=0
killed=0
for signal in KILL TERM; do
  [ "$signal" = KILL ] && ended_by_signal=137 || ended_by_signal=143
  for with_earlier in yes no; do
    for call in "${calls[@]}"; do
      for ((n = 1; ; n++)); do
        run_once "$signal" "$with_earlier" "$call" "$n"
        if [ "$status" -eq "$ended_by_signal" ]; then
          killed=$((killed + 1))
        elif [ "$status" -ne 0 ]; then
          fail "$run: status $status"
        fi
        may_leave=no
        [ "$signal" = KILL ] && [ "$status" -ne 0 ] && may_leave=yes
        check "$run" "$status" "$with_earlier" "$may_leave"
        if [ "$status" -eq 0 ]; then
          grep -q '^NUVRASM complete\.$' "$run/console" || fail "$run: completed without its last line"
          for name in "${outputs[@]}"; do cmp -s "$run/$name" "new/$name" || fail "$run: $name is not the new file"; done
        fi
        rm -rf "$run"
        # A run the signal did not end made fewer such calls: the next would not either.
        [ "$status" -ne "$ended_by_signal" ] && break
      done
    done
  done
done
# Each kind of call that a run makes gives one killed run per call: a test that killed none
# would prove nothing.
[ "$killed" -gt 0 ] || fail "no run was killed: strace injected nothing"
echo "$runs runs, $killed ended by a signal, $failures faults"
[ "$failures" -eq 0 ]
