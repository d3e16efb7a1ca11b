#!/usr/bin/env bash
# The processor's Verilog as the tools read it: Icarus Verilog (-g2005, every warning), Verilator
# (--lint-only -Wall) and yosys, for iCE40 and ECP5, all without a warning; every module it uses
# is one of hdl/ (hierarchy -check refuses an unknown one, such as a vendor's primitive).
# Usage: lint.sh SOURCE_DIR WORK_DIR    (exit status 77: a tool is missing)
set -euo pipefail
source_dir=$1 work=$2
for tool in iverilog verilator yosys; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (Debian: iverilog, verilator, yosys)"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail() { echo "FAIL: $*"; exit 1; }
hdl=$source_dir/hdl
files=("$hdl/nuvra_system.v" "$hdl/nuvra_core.v" "$hdl/program_rom.v")
# 256 words of every kind, so that synthesis can fold no part of the processor away.
awk 'BEGIN { srand(1); for (i = 0; i < 256; i++) printf "%04X\n", int(rand() * 65536) }' >prog.mem

iverilog -g2005 -Wall -o /dev/null "${files[@]}" >iverilog.log 2>&1 || fail "iverilog: $(cat iverilog.log)"
[ ! -s iverilog.log ] || fail "iverilog warns: $(cat iverilog.log)"
for top in nuvra_core nuvra_system; do
  verilator --lint-only -Wall --top-module $top "${files[@]}" >verilator.log 2>&1 ||
    fail "verilator --lint-only -Wall ($top): $(cat verilator.log)"
  [ ! -s verilator.log ] || fail "verilator warns ($top): $(cat verilator.log)"
done
for family in ice40 ecp5; do
  yosys -p "read_verilog -defer ${files[*]}; hierarchy -check -top nuvra_system; synth_$family -top nuvra_system;
    tee -o ${family}_cells.txt stat" >yosys_$family.log 2>&1 || fail "yosys synth_$family: $(tail -n 20 yosys_$family.log)"
  # ABC says of each piece of pure logic it maps that it holds no flip-flop; that is no finding.
  ! grep -i "warning" yosys_$family.log | grep -v "ABC: Warning: The network is combinational" ||
    fail "yosys synth_$family warns"
done
# The program memory stays one block RAM within the processor's design.
grep -Eq "^ +SB_RAM40_4K +1$" ice40_cells.txt || fail "no single SB_RAM40_4K: $(cat ice40_cells.txt)"
grep -Eq "^ +DP16KD +1$" ecp5_cells.txt || fail "no single DP16KD: $(cat ecp5_cells.txt)"
echo "clean under iverilog -g2005 -Wall, verilator --lint-only -Wall, yosys synth_ice40 and synth_ecp5"
