#!/usr/bin/env bash
# Every example program as a VHDL user takes it: assembled by nuvrasm, its .hex turned into a
# VHDL package of the ROM contents by srec_cat exactly as the README says, compiled with
# examples/nuvra_defs_pack.vhd, examples/program_rom.vhd and its testbench under GHDL; the 256
# words the testbench reads back must be the 256 words of the .coe.
# Usage: vhdl_simulation.sh NUVRASM SOURCE_DIR WORK_DIR
set -euo pipefail
nuvrasm=$1 source_dir=$2 work=$3

. "$(dirname "$0")/rom_words.sh"
require_tools "srecord, ghdl" srec_cat ghdl

rm -rf "$work" && mkdir -p "$work"
cd "$work"
checked=0
for source in "$source_dir"/examples/*.nvx; do
  name=$(basename "$source" .nvx)
  mkdir "$name" && cd "$name"
  cp "$source_dir/data/nuvrasm.dat" "$source" "$source_dir"/examples/{nuvra_defs_pack,program_rom,program_rom_tb}.vhd .
  "$nuvrasm" "$name" >console || { echo "nuvrasm $name failed:"; cat console; exit 1; }

  srec_cat "$name.hex" -Intel_HeX_16 -o nuvra_pack.vhd -VHdl 2 nuvra
  ghdl -a --std=08 nuvra_defs_pack.vhd nuvra_pack.vhd program_rom.vhd program_rom_tb.vhd
  ghdl -r --std=08 program_rom_tb >simulated

  expected_rom "$name.coe" expected
  if ! diff -u expected simulated; then
    echo "$name: the simulated ROM differs from $name.coe"; exit 1
  fi
  cd ..
  checked=$((checked + 1))
done
[ "$checked" -ge 5 ] || { echo "only $checked examples found"; exit 1; }
echo "$checked examples: the simulated ROM holds the words of each .coe"
