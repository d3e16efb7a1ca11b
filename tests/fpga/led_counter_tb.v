// Runs the board's chip as read back from the bitstream of led_counter (icebox_vlog's module
// "chip", the LEDs as the ports leds[0] to leds[7]) and prints the LEDs' value, two hex digits,
// at the start and each time it changes, for CLOCKS clock cycles.
`timescale 1ns / 1ns
module led_counter_tb;
  parameter CLOCKS = 2000;
  reg        clock = 0;
  wire [7:0] leds;
  reg  [7:0] shown;
  integer    cycle;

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

  initial begin
    #1 shown = leds;
    $display("%h", shown);
    for (cycle = 0; cycle < CLOCKS; cycle = cycle + 1) begin
      @(posedge clock);
      #1 if (leds !== shown) begin
        shown = leds;
        $display("%h", shown);
      end
    end
    $finish;
  end
endmodule
