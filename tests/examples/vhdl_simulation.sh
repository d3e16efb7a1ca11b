#!/usr/bin/env bash
# Every example program as a VHDL user takes it: assembled by nuvrasm, its .hex turned into a
# VHDL package of the ROM contents by srec_cat exactly as the README says, compiled with
# examples/nuvra_defs_pack.vhd, examples/program_rom.vhd and its testbench under GHDL; the 256
# words the testbench reads back must be the 256 words of the .coe.
# Usage: vhdl_simulation.sh NUVRASM SOURCE_DIR WORK_DIR
set -euo pipefail
nuvrasm=$1 source_dir=$2 work=$3

for tool in srec_cat ghdl; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (Debian: srecord, ghdl)"
    exit 0
  fi
done

# The words of a .coe file, one per line, upper case: lines 7 to 22, each ending in ", " or ";".
coe_words() {
  sed -n '7,22p' "$1" | tr -d '\r' | sed -e 's/[,;] *$//' -e 's/, /\n/g'
}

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

  coe_words "$name.coe" | awk '{ printf "%02X %s\n", NR - 1, $0 }' >expected
  if [ "$(wc -l <expected)" -ne 256 ] || grep -qv '^[0-9A-F]\{2\} [0-9A-F]\{4\}$' expected; then
    echo "$name.coe does not hold 256 words"; exit 1
  fi
  if ! diff -u expected simulated; then
    echo "$name: the simulated ROM differs from $name.coe"; exit 1
  fi
  cd ..
  checked=$((checked + 1))
done
[ "$checked" -ge 5 ] || { echo "only $checked examples found"; exit 1; }
echo "$checked examples: the simulated ROM holds the words of each .coe"
