#!/usr/bin/env bash
# The processor on an FPGA, as the README walks it: examples/fpga/led_counter.nvx assembled by
# nuvrasm, its memory file beside hdl/*.v and the board design examples/fpga/led_counter.v,
# synthesized by yosys, placed and routed for the iCE40-HX8K breakout board by nextpnr-ice40 and
# packed by icepack (at most 1,000 logic cells and one block RAM), a value about every half
# second at 12 MHz as nuvrasim counts its steps. Then the same program with a short delay goes
# the same way, its bitstream is unpacked and turned back into a netlist (iceunpack,
# icebox_vlog), and that netlist is simulated with yosys' iCE40 cell models under Icarus
# Verilog: its LEDs must show, in order, the first values that nuvrasim prints for the
# program's OUTPUT to the LED port.
# Usage: processor_on_board.sh NUVRASM NUVRASIM SOURCE_DIR WORK_DIR    (exit status 77: a tool is missing)
set -euo pipefail
nuvrasm=$1 nuvrasim=$2 source_dir=$3 work=$4

for tool in yosys nextpnr-ice40 icepack iceunpack icebox_vlog iverilog vvp; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (Debian: yosys, nextpnr-ice40, fpga-icestorm, iverilog)"
    exit 77
  fi
done
cell_models=$(dirname "$(command -v yosys)")/../share/yosys/ice40/cells_sim.v
[ -e "$cell_models" ] || { echo "SKIPPED: no iCE40 cell models beside yosys"; exit 77; }

rm -rf "$work" && mkdir -p "$work/full" "$work/fast"
fail() { echo "FAIL: $*"; exit 1; }
values=16

# Assembles led_counter.nvx in the current directory with the given delay (two hex digits).
assemble() {
  sed "s/^\( *CONSTANT delay, \)72\b/\1$1/" "$source_dir/examples/fpga/led_counter.nvx" >led_counter.nvx
  grep -q "CONSTANT delay, $1" led_counter.nvx || fail "led_counter.nvx has no CONSTANT delay, 72"
  cp "$source_dir/data/nuvrasm.dat" "$source_dir"/hdl/*.v "$source_dir/examples/fpga/led_counter.v" \
    "$source_dir/examples/fpga/ice40_hx8k_breakout.pcf" .
  "$nuvrasm" -q --mem led_counter >nuvrasm.out 2>&1 || fail "nuvrasm -q --mem led_counter: $(cat nuvrasm.out)"
}

# The README's commands, with the full delay.
cd "$work/full"
assemble 72
yosys -q -p 'synth_ice40 -top led_counter -json led_counter.json' led_counter.v nuvra_system.v nuvra_core.v program_rom.v
nextpnr-ice40 --hx8k --package ct256 --pcf ice40_hx8k_breakout.pcf --json led_counter.json --asc led_counter.asc \
  2>nextpnr.log || fail "nextpnr-ice40: $(tail -n 20 nextpnr.log)"
icepack led_counter.asc led_counter.bin
cells=$(sed -nE 's/.*ICESTORM_LC: +([0-9]+)\/.*/\1/p' nextpnr.log | tail -n 1)
[ -n "$cells" ] && [ "$cells" -le 1000 ] || fail "the board design takes ${cells:-?} logic cells, more than 1000"
grep -Eq "ICESTORM_RAM: +1/ *32 " nextpnr.log || fail "the board design does not use one block RAM"
head -c 64 led_counter.bin | od -An -tx1 | tr -d ' \n' | grep -q 7eaa997e || fail "led_counter.bin is no iCE40 bitstream"
# A value about every half second at the board's 12 MHz: the steps between two OUTPUTs, two
# clocks each.
"$nuvrasim" --no-log -n 7000000 led_counter >run.out || fail "nuvrasim: $(cat run.out)"
seconds=$(awk '$2 == "OUTPUT" { step[n++] = $1 } END { if (n >= 3) printf "%.4f", (step[2] - step[1]) * 2 / 12e6 }' run.out)
awk -v s="${seconds:-0}" 'BEGIN { exit !(s >= 0.45 && s <= 0.55) }' ||
  fail "a value stays ${seconds:-?} s on the LEDs at 12 MHz, not about 0.5 s: $(head -n 3 run.out)"

# The short delay, from the bitstream back to a netlist, simulated.
cd "$work/fast"
assemble 01
"$nuvrasim" --no-log -n 2000 led_counter >run.out || fail "nuvrasim: $(cat run.out)"
# The LEDs start dark; each OUTPUT to port 01 that changes them is a new value on them.
{ echo 00; sed -nE 's/^[0-9]+ OUTPUT 01 ([0-9A-F]{2})$/\1/p' run.out; } | uniq | head -n $values >expected.txt
[ "$(wc -l <expected.txt)" -eq $values ] || fail "nuvrasim printed fewer than $values values: $(cat run.out)"
yosys -q -p 'synth_ice40 -top led_counter -json fast.json' led_counter.v nuvra_system.v nuvra_core.v program_rom.v
nextpnr-ice40 -q --hx8k --package ct256 --pcf ice40_hx8k_breakout.pcf --json fast.json --asc fast.asc 2>/dev/null
icepack fast.asc fast.bin
iceunpack fast.bin unpacked.asc
icebox_vlog -p ice40_hx8k_breakout.pcf unpacked.asc >chip.v
iverilog -DNO_ICE40_DEFAULT_ASSIGNMENTS -o board_tb "$source_dir/tests/fpga/led_counter_tb.v" chip.v "$cell_models"
vvp -n board_tb | grep -v '^VCD\|\$finish' | tr a-f A-F | head -n $values >shown.txt
diff -u expected.txt shown.txt || fail "the LEDs of the routed design do not show the values nuvrasim prints"
echo "led_counter: $seconds s a value at 12 MHz, $cells logic cells, one block RAM, $(stat -c %s "$work/full/led_counter.bin")-byte bitstream;" \
  "the routed netlist's LEDs show the first $values values of nuvrasim's OUTPUT lines"
