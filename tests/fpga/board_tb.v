// Runs the board's chip as read back from its bitstream (icebox_vlog's module "chip", the LEDs
// as the ports leds[0] to leds[7]), built from rom_leds with STEP_BITS 2, so each half of a word
// stays on the LEDs for two clock cycles. Prints every address with the word its LEDs showed,
// "00 0000" to "ff xxxx", the high byte taken in the last cycle of its half, then the low byte.
`timescale 1ns / 1ns
module board_tb;
  reg        clock = 0;
  wire [7:0] leds;
  reg  [7:0] high;
  integer    address;

  chip board (
      .clock(clock),
      .\leds[0] (leds[0]),
      .\leds[1] (leds[1]),
      .\leds[2] (leds[2]),
      .\leds[3] (leds[3]),
      .\leds[4] (leds[4]),
      .\leds[5] (leds[5]),
      .\leds[6] (leds[6]),
      .\leds[7] (leds[7])
  );

  always #5 clock = ~clock;

  // The counter starts at 0 and counts every edge; the ROM answers one edge after its address.
  initial begin
    for (address = 0; address < 256; address = address + 1) begin
      @(posedge clock);
      #1 high = leds;
      @(posedge clock);
      @(posedge clock);
      #1 $display("%h %h%h", address[7:0], high, leds);
      @(posedge clock);
    end
    $finish;
  end
endmodule
