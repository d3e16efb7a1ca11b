#!/usr/bin/env bash
# The README's firmware Makefile, run by a real make as a user's project runs it: the built
# programs on PATH, the thermostat and the template in a fresh directory, the Makefile taken from
# the README itself. A quiet build prints nothing, the tests pass with the statistics line the
# README names, the same Makefile with one wrong expected value fails with nuvrasim's line, and
# its coverage and profile targets give the summary and totals the README names.
# Usage: readme_testing_firmware.sh BIN_DIR SOURCE_DIR WORK_DIR
set -uo pipefail
bin=$1 source=$2 work=$3
if ! command -v make >/dev/null; then
  echo "SKIPPED: make is not installed (Debian: make)"
  exit 0
fi
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
cp "$source/examples/thermostat.nvx" "$source/data/nuvrasm.dat" .
export PATH="$bin:$PATH"
failures=0
fail() {
  echo "$*"
  failures=$((failures + 1))
}

sed -n '/^## Testing firmware/,/^In CI the same test/p' "$source/README.md" | sed -n 's/^    //p' |
  sed '/^set -e$/,$d' >Makefile
grep -q '^test:' Makefile || { echo "the README's Makefile was not found"; exit 1; }

make -s >build.out 2>build.err
status=$?
[ "$status" -eq 0 ] || fail "make: status $status: $(cat build.err)"
[ ! -s build.out ] || fail "the quiet build printed: $(cat build.out)"
[ -f thermostat.coe ] || fail "make wrote no thermostat.coe"

make -s test >test.out 2>test.err
status=$?
[ "$status" -eq 0 ] || fail "make test: status $status: $(cat test.err)"
[ "$(cat test.err)" = "nuvrasim: 7 steps, 14 cycles, 1.167 us at 12 MHz" ] ||
  fail "make test wrote on standard error: $(cat test.err)"
grep -qx 'stopped after 7 steps at 08: output to port 20' test.out || fail "make test printed: $(cat test.out)"

sed 's/--expect-output 20=FF,00 --expect s0=4A/--expect-output 20=FF,01 --expect s0=4A/' Makefile >Makefile.wrong
make -s -f Makefile.wrong test >wrong.out 2>wrong.err
status=$?
[ "$status" -ne 0 ] || fail "a wrong expectation passed"
grep -qx 'nuvrasim: step 14: expected OUTPUT 20 01: got 20 00' wrong.err || fail "the wrong expectation gave: $(cat wrong.err)"
grep -q 'Error 6' wrong.err || fail "make did not see status 6: $(cat wrong.err)"

# Coverage merged and rendered, and the profile, where the tools are there.
if command -v lcov >/dev/null && command -v genhtml >/dev/null && command -v callgrind_annotate >/dev/null; then
  make -s coverage >coverage.out 2>coverage.err
  status=$?
  [ "$status" -eq 0 ] || fail "make coverage: status $status: $(cat coverage.err)"
  for rate in 'lines......: 100.0% (9 of 9 lines)' 'functions..: 100.0% (1 of 1 function)' \
    'branches...: 100.0% (2 of 2 branches)'; do
    grep -qF "  $rate" coverage.out || fail "make coverage did not print '$rate': $(cat coverage.out)"
  done
  [ -f coverage/index.html ] || fail "make coverage wrote no coverage/index.html"
  make -s profile >profile.out 2>profile.err
  status=$?
  [ "$status" -eq 0 ] || fail "make profile: status $status: $(cat profile.err)"
  grep -qE '^7 \(100\.0%\) +14 \(100\.0%\) +PROGRAM TOTALS' profile.out ||
    fail "make profile did not total the warm run's 7 steps and 14 cycles: $(cat profile.out)"
  grep -qE 'thermostat\.nvx:poll$' profile.out || fail "make profile named no routine poll: $(cat profile.out)"
else
  echo "make coverage and make profile not tried: lcov, genhtml or callgrind_annotate is not installed"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of the README's Makefile failed"
  exit 1
fi
echo "the README's Makefile builds quietly and its tests pass and fail as they should"
