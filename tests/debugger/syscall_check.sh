#!/usr/bin/env bash
# System-level checks of the debugger's keyboard, on the built program:
#   glance  P, then about 10^7 steps in Continuous mode, then X, all under strace -f -c: the run
#           must make at most one system call per 1000 steps (steps counted from the progress
#           dots, one per 1000), so a glance that finds no key costs no system call.
#   idle    waiting for a key in SingleStep mode for two seconds uses under 10 ms of CPU time.
# Keys come through a FIFO that stays open, so the input never ends. Exit 77 means skipped.
set -euo pipefail

mode=$1
debugger=$2
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

# The word 8000 is claimed by no instruction group: the program repeats it forever, no warnings.
{
  for i in 1 2 3 4 5 6; do printf 'header\r\n'; done
  for l in $(seq 16); do
    printf '8000, %.0s' $(seq 15)
    printf '8000,\r\n'
  done
} >loop.coe
mkfifo keys

# Waits until the debugger's output holds $1 at least $2 times (grep -o counts), 30 s at most.
wait_for() {
  for _ in $(seq 300); do
    [ "$(grep -o -- "$1" out.txt 2>/dev/null | wc -l)" -ge "$2" ] && return 0
    sleep 0.1
  done
  echo "timed out waiting for '$1'" >&2
  return 1
}

dots() { grep -E '^\.+$' out.txt | tr -d '\n' | wc -c; }

glance_check() {
  command -v strace >/dev/null || { echo "strace is not installed" >&2; exit 77; }
  strace -f -c -o trace.txt true 2>/dev/null || { echo "strace cannot trace here" >&2; exit 77; }

  # LeakSanitizer cannot run under ptrace; in a sanitizer build its check is left out here.
  ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -c -o trace.txt "$debugger" loop <keys >out.txt 2>&1 &
  pid=$!
  exec 3>keys
  wait_for 'INTERRUPT_ENABLED' 1
  printf 'P' >&3
  until [ "$(dots)" -ge 10000 ]; do
    kill -0 "$pid" 2>/dev/null || { echo "the debugger ended early" >&2; exit 1; }
    sleep 0.05
  done
  printf 'X' >&3
  wait_for 'NUVRADBG complete.' 1
  exec 3>&-
  wait "$pid"
  pid=

  local steps calls
  steps=$(($(dots) * 1000))
  calls=$(awk '$NF == "total" { print $4 }' trace.txt)
  echo "continuous steps: $steps, system calls of the whole run: $calls"
  if [ "$calls" -gt $((steps / 1000)) ]; then
    echo "FAIL: more than one system call per 1000 steps" >&2
    cat trace.txt >&2
    exit 1
  fi
}

# CPU time of a process in nanoseconds: from the scheduler's account when the kernel keeps one,
# otherwise from utime + stime in clock ticks.
cpu_ns() {
  if [ -r "/proc/$1/schedstat" ]; then
    cut -d' ' -f1 "/proc/$1/schedstat"
  else
    local fields
    read -r -a fields <<<"$(sed 's/^.*) //' "/proc/$1/stat")"
    echo $(((fields[11] + fields[12]) * 1000000000 / $(getconf CLK_TCK)))
  fi
}

idle_check() {
  "$debugger" loop <keys >out.txt 2>&1 &
  pid=$!
  exec 3>keys
  wait_for 'INTERRUPT_ENABLED' 1
  sleep 0.2  # the first step is shown; the key wait has begun
  local start end used
  start=$(cpu_ns "$pid")
  sleep 2
  end=$(cpu_ns "$pid")
  used=$(((end - start) / 1000))
  printf 'X' >&3
  wait_for 'NUVRADBG complete.' 1
  exec 3>&-
  wait "$pid"
  pid=
  echo "CPU time over a two-second key wait: $used microseconds"
  if [ "$used" -ge 10000 ]; then
    echo "FAIL: waiting for a key used 10 ms or more of CPU time" >&2
    exit 1
  fi
}

case $mode in
  glance) glance_check ;;
  idle) idle_check ;;
  *) echo "usage: $0 glance|idle <nuvradbg>" >&2; exit 2 ;;
esac
