#!/usr/bin/env bash
# The processor's size and speed on the iCE40-HX8K: nuvra_system with its ports on pins and the
# retirement port open (bench/nuvra_system_on_pins.v), its memory 256 words of every kind,
# synthesized by yosys and placed and routed by nextpnr-ice40 --hx8k --package ct256 --freq 40
# with seeds 1 to 5: logic cells and the clock limit of each seed, the worst seed's limit and the
# instructions per second there (a step is two clocks), beside nuvrasim's steps per second on
# the long-running program. Targets: at most 1,000 logic cells, at least 40 MHz for every seed.
#
#   bench/hdl_size_speed.sh
set -euo pipefail
. "$(dirname "$0")/prepare.sh"
assemble_long_run

awk 'BEGIN { srand(1); for (i = 0; i < 256; i++) printf "%04X\n", int(rand() * 65536) }' >prog.mem
yosys -q -p 'synth_ice40 -top nuvra_system_on_pins -json pins.json' "$root/bench/nuvra_system_on_pins.v" \
  "$root/hdl/nuvra_system.v" "$root/hdl/nuvra_core.v" "$root/hdl/program_rom.v"
worst=
for seed in 1 2 3 4 5; do
  nextpnr-ice40 --hx8k --package ct256 --freq 40 --seed $seed --json pins.json --asc pins.asc 2>nextpnr.log
  cells=$(sed -nE 's/.*ICESTORM_LC: +([0-9]+)\/.*/\1/p' nextpnr.log | tail -n 1)
  mhz=$(sed -nE "s/.*Max frequency for clock .*: ([0-9.]+) MHz.*/\1/p" nextpnr.log | tail -n 1)
  echo "seed $seed: $cells logic cells, $mhz MHz"
  worst=$(awk -v a="${worst:-$mhz}" -v b="$mhz" 'BEGIN { print (b < a) ? b : a }')
done
awk -v f="$worst" 'BEGIN { printf "worst seed: %s MHz, %.1f million instructions/s (two clocks a step)\n", f, f / 2 }'

# nuvrasim on the long run, best of three.
best=
for run in 1 2 3; do
  start=$(date +%s.%N)
  "$build/bin/nuvrasim" -n 1000000000 --until-output 01 long_run >/dev/null
  took=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { print e - s }')
  best=$(awk -v a="${best:-$took}" -v b="$took" 'BEGIN { print (b < a) ? b : a }')
done
awk -v steps="$steps" -v t="$best" 'BEGIN { printf "nuvrasim: %.0f million steps/s (%s steps in %.2f s)\n", steps / t / 1e6, steps, t }'
echo "targets: at most 1000 logic cells, at least 40 MHz for the worst seed"
