#!/usr/bin/env bash
# An example program on an FPGA with Debian's open tools, as the README walks it: assembled by
# nuvrasm with its $readmemh file (--mem), hdl/program_rom.v mapped onto
# block RAM by yosys (one SB_RAM40_4K on iCE40, one DP16KD on ECP5, and no other cell), and the
# board design examples/fpga/rom_leds.v placed and routed for the iCE40-HX8K breakout board by
# nextpnr-ice40 and packed into a bitstream by icepack. The design is then built once more with
# two cycles per half word, its bitstream unpacked and turned back into a netlist
# (iceunpack, icebox_vlog), and that netlist simulated with yosys' iCE40 cell models under Icarus
# Verilog: the LEDs must show the 256 words of the .coe, address by address.
# Usage: fpga_flow.sh NUVRASM SOURCE_DIR WORK_DIR    (exit status 77: a tool is missing)
set -euo pipefail
nuvrasm=$1 source_dir=$2 work=$3

. "$source_dir/tests/examples/rom_words.sh"
for tool in nuvrasm:"$nuvrasm" yosys:yosys nextpnr-ice40:nextpnr-ice40 icepack:icepack \
  iceunpack:iceunpack icebox_vlog:icebox_vlog iverilog:iverilog vvp:vvp; do
  if ! command -v "${tool#*:}" >/dev/null; then
    echo "SKIPPED: ${tool%%:*} is not installed (Debian: yosys, nextpnr-ice40, fpga-icestorm, iverilog)"
    exit 77
  fi
done
cell_models=$(dirname "$(command -v yosys)")/../share/yosys/ice40/cells_sim.v
[ -e "$cell_models" ] || { echo "SKIPPED: no iCE40 cell models beside yosys"; exit 77; }

rm -rf "$work" && mkdir -p "$work"
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }

# The interrupt example: its last word, at FF, shows that the whole ROM is there.
cp "$source_dir/examples/interrupt.nvx" prog.nvx
cp "$source_dir/data/nuvrasm.dat" "$source_dir/hdl/program_rom.v" "$source_dir/examples/fpga/rom_leds.v" \
  "$source_dir/examples/fpga/ice40_hx8k_breakout.pcf" .
"$nuvrasm" --mem prog >prog.console || fail "nuvrasm --mem prog: $(cat prog.console)"
expected_rom prog.coe expected.txt
[ "$(tail -n 1 expected.txt)" != "FF 0000" ] || fail "the example has no word at FF"

# The README's commands.
yosys -q -p 'synth_ice40 -top rom_leds -json rom_leds.json' program_rom.v rom_leds.v
nextpnr-ice40 --hx8k --package ct256 --pcf ice40_hx8k_breakout.pcf --json rom_leds.json --asc rom_leds.asc \
  2>nextpnr.log || fail "nextpnr-ice40: $(tail -n 20 nextpnr.log)"
icepack rom_leds.asc rom_leds.bin
yosys -q -p 'synth_ice40 -top program_rom; tee -q -o ice40_cells.txt stat' program_rom.v
yosys -q -p 'synth_ecp5 -top program_rom; tee -q -o ecp5_cells.txt stat' program_rom.v

# The ROM alone is one block RAM and nothing else; on the board it takes one of the 32.
for family in ice40:SB_RAM40_4K ecp5:DP16KD; do
  cells=${family%%:*}_cells.txt
  grep -Eq "^ +Number of cells: +1$" "$cells" && grep -Eq "^ +${family#*:} +1$" "$cells" ||
    fail "synth_${family%%:*} did not map the ROM onto one ${family#*:}: $(cat "$cells")"
done
grep -Eq "ICESTORM_RAM: +1/ *32 " nextpnr.log || fail "the board design does not use one block RAM"
# An iCE40 bitstream opens with its synchronisation word.
head -c 64 rom_leds.bin | od -An -tx1 | tr -d ' \n' | grep -q 7eaa997e || fail "rom_leds.bin is no iCE40 bitstream"

# The bitstream's own contents, read back and run.
yosys -q -p 'read_verilog -defer program_rom.v rom_leds.v; chparam -set STEP_BITS 2 rom_leds;
  synth_ice40 -top rom_leds -json fast.json'
nextpnr-ice40 -q --hx8k --package ct256 --pcf ice40_hx8k_breakout.pcf --json fast.json --asc fast.asc 2>/dev/null
icepack fast.asc fast.bin
iceunpack fast.bin unpacked.asc
icebox_vlog -p ice40_hx8k_breakout.pcf unpacked.asc >chip.v
iverilog -DNO_ICE40_DEFAULT_ASSIGNMENTS -o board_tb "$source_dir/tests/fpga/board_tb.v" chip.v "$cell_models"
vvp -n board_tb | tr a-f A-F >shown.txt
diff -u expected.txt shown.txt || fail "the LEDs of the bitstream's design do not show the words of prog.coe"
echo "block RAM inferred (iCE40, ECP5); $(stat -c %s rom_leds.bin)-byte bitstream for the iCE40-HX8K; its LEDs show all 256 words"
