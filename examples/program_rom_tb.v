// Reads every address of program_rom once and prints it with its word, one line each:
// "00 0000" to "ff xxxx" (hex, lower case). Choose the memory file when compiling:
//   iverilog -o rom_tb -P program_rom_tb.MEM_FILE='"prog.mem"' program_rom_tb.v program_rom.v
//   vvp -n rom_tb
// (program_rom.v is the ROM of the processor's design, in hdl/, installed in share/nuvra/hdl).
`timescale 1ns / 1ns
module program_rom_tb;
  parameter MEM_FILE = "prog.mem";

  reg         clock = 0;
  reg  [ 7:0] address = 0;
  wire [15:0] instruction;
  integer     next;

  program_rom #(.MEM_FILE(MEM_FILE)) rom (
      .clock(clock),
      .address(address),
      .instruction(instruction)
  );

  always #5 clock = ~clock;

  initial begin
    for (next = 0; next < 256; next = next + 1) begin
      address = next;
      @(posedge clock);
      #1 $display("%h %h", address, instruction);
    end
    $finish;
  end
endmodule
