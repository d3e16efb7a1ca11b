// The NUVRA program ROM for simulation: 256 words of 16 bits, read on the rising clock edge,
// with the same ports as the ROM cell of the .edn file. Its contents come from a memory file
// for $readmemh, made from the assembler's .hex file with
//   srec_cat prog.hex -Intel_HeX_16 -o prog.mem -VMem 16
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
