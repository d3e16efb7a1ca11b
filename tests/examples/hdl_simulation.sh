#!/usr/bin/env bash
# Every example program as an HDL user takes it: assembled quietly by nuvrasm with its $readmemh
# file (--mem) exactly as the README says, loaded by hdl/program_rom.v under
# Icarus Verilog; the 256 words the testbench reads back must be the 256 words of the .coe. So
# must the words of the .edn's INIT_00 to INIT_0F strings (sixteen words each, the highest
# address first), and a reader of byte-oriented Intel HEX must refuse the word-oriented .hex.
# Usage: hdl_simulation.sh NUVRASM SOURCE_DIR WORK_DIR
set -euo pipefail
nuvrasm=$1 source_dir=$2 work=$3

. "$(dirname "$0")/rom_words.sh"
require_tools "iverilog" iverilog vvp

# The words of the INIT strings of an .edn file, one per line, in address order.
edn_words() {
  sed -n 's/.*(property INIT_0\([0-9A-F]\) (string "\([0-9A-F]\{64\}\)")).*/\2/p' "$1" |
    while read -r init; do
      for ((word = 15; word >= 0; word--)); do echo "${init:word*4:4}"; done
    done
}

# Checks the cells, ports and wiring of an .edn file for the program name; prints what is wrong.
edn_structure() {
  local edn=$1 name=$2 text
  text=$(tr -d '\r' <"$edn")
  local needle
  for needle in "(external nuvra_cells" "(cell rom_256x16" "(library program_library" \
    "(port clock (direction INPUT))" "(port (array (rename address \"address(7:0)\") 8) (direction INPUT))" \
    "(port (array (rename data \"data(15:0)\") 16) (direction OUTPUT))" \
    "(port (array (rename instruction \"instruction(15:0)\") 16) (direction OUTPUT))" \
    "(instance program_memory" "(cellRef rom_256x16 (libraryRef nuvra_cells))" \
    $'(cell\n      '"$name"$'\n' $'(design\n    '"$name"$'\n    (cellRef\n      '"$name"$'\n'; do
    [[ $text == *"$needle"* ]] || echo "no '$needle'"
  done
  # Every net of a bus joins the same bit of the top cell's port and of the ROM cell's port.
  awk '/\(joined/ { if (n) check(); n = 0 }
       match($0, /\(member [a-z]+ [0-9]+\)/) { split(substr($0, RSTART, RLENGTH - 1), f, " "); bit[++n] = f[3] }
       function check() { nets++; if (n != 2 || bit[1] != bit[2]) bad++ }
       END { if (n) check(); if (nets != 24 || bad) print nets " bus nets, " bad + 0 " joining different bits" }' <<<"$text"
}

rm -rf "$work" && mkdir -p "$work"
cd "$work"
cp "$source_dir/data/nuvrasm.dat" "$source_dir/hdl/program_rom.v" "$source_dir/examples/program_rom_tb.v" .
checked=0
for source in "$source_dir"/examples/*.nvx; do
  name=$(basename "$source" .nvx)
  cp "$source" .
  "$nuvrasm" -q --mem "$name" >"$name.console" || { echo "nuvrasm -q --mem $name failed"; exit 1; }
  [ ! -s "$name.console" ] || { echo "nuvrasm -q $name printed:"; cat "$name.console"; exit 1; }
  iverilog -o "$name.tb" -P program_rom_tb.MEM_FILE="\"$name.mem\"" program_rom_tb.v program_rom.v
  vvp -n "$name.tb" | tr a-f A-F >"$name.simulated"

  expected_rom "$name.coe" "$name.expected"
  if ! diff -u "$name.expected" "$name.simulated"; then
    echo "$name: the simulated ROM differs from $name.coe"; exit 1
  fi
  if ! diff -u <(coe_words "$name.coe") <(edn_words "$name.edn"); then
    echo "$name: the INIT strings of $name.edn differ from $name.coe"; exit 1
  fi
  problems=$(edn_structure "$name.edn" "$name")
  if [ -n "$problems" ]; then
    echo "$name.edn:"; echo "$problems"; exit 1
  fi
  if command -v objcopy >/dev/null && objcopy -I ihex -O binary "$name.hex" "$name.bin" 2>/dev/null; then
    echo "$name: objcopy read $name.hex as byte-oriented Intel HEX"; exit 1
  fi
  checked=$((checked + 1))
done
[ "$checked" -ge 5 ] || { echo "only $checked examples found"; exit 1; }
echo "$checked examples: the simulated ROM holds the words of each .coe"
