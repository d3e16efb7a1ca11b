// A first design on a board: the program ROM and a counter that walks its 256 addresses,
// showing each word on eight LEDs, the high byte and then the low byte, for 2^(STEP_BITS-1)
// clock cycles each (at 12 MHz and STEP_BITS 24, 0.7 s). The ROM (hdl/program_rom.v) takes its
// contents from a memory file for $readmemh, written by `nuvrasm --mem prog` (or made from the
// .hex file with `srec_cat prog.hex -Intel_HeX_16 -o prog.mem -VMem 16`), and the synthesis
// tool maps it onto one block RAM of the device.
module rom_leds #(
    parameter MEM_FILE  = "prog.mem",
    parameter STEP_BITS = 24
) (
    input  wire       clock,
    output wire [7:0] leds
);
  // The address is the counter's top byte; the bit below it picks the half of the word.
  reg  [STEP_BITS+7:0] count = 0;
  wire [         15:0] instruction;

  always @(posedge clock) count <= count + 1'b1;

  program_rom #(.MEM_FILE(MEM_FILE)) rom (
      .clock(clock),
      .address(count[STEP_BITS+7:STEP_BITS]),
      .instruction(instruction)
  );

  assign leds = count[STEP_BITS-1] ? instruction[7:0] : instruction[15:8];
endmodule
