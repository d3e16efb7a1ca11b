// The NUVRA program ROM: 256 words of 16 bits, read on the rising clock edge, with the same
// ports as the ROM cell of the .edn file: the processor's program memory. Its contents come
// from a memory file for $readmemh, written by `nuvrasm --mem prog` (srec_cat makes one of its
// own form from the .hex: `srec_cat prog.hex -Intel_HeX_16 -o prog.mem -VMem 16`).
// It serves a simulation as it stands, and synthesis maps it onto one block RAM of an FPGA
// (the registered read is what block RAMs do): yosys' synth_ice40 makes it one SB_RAM40_4K,
// synth_ecp5 one DP16KD.
module program_rom #(
    parameter MEM_FILE = "prog.mem"
) (
    input  wire        clock,
    input  wire [ 7:0] address,
    output reg  [15:0] instruction
);
  reg [15:0] words[0:255];

  initial $readmemh(MEM_FILE, words);

  always @(posedge clock) instruction <= words[address];
endmodule
