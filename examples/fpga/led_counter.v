// A board design with the processor: nuvra_system runs led_counter.nvx, and every OUTPUT to
// port 01 is kept on the eight LEDs. The reset is held for the first four clocks after the
// FPGA is configured (its flip-flops start at 0). MEM_FILE names the program's memory file,
// written by `nuvrasm --mem led_counter`.
module led_counter #(
    parameter MEM_FILE = "led_counter.mem"
) (
    input  wire       clock,
    output reg  [7:0] leds
);
  localparam [7:0] LED_PORT = 8'h01;

  reg  [2:0] power_up = 3'd0;
  wire       reset = ~power_up[2];
  wire [7:0] port_id, out_port;
  wire       write_strobe;

  initial leds = 8'h00;

  always @(posedge clock) if (reset) power_up <= power_up + 3'd1;

  always @(posedge clock) if (write_strobe && port_id == LED_PORT) leds <= out_port;

  // The ports this board has no use for stay open; synthesis drops what drives them.
  /* verilator lint_off PINCONNECTEMPTY */
  nuvra_system #(
      .MEM_FILE(MEM_FILE)
  ) cpu (
      .clk(clock),
      .reset(reset),
      .port_id(port_id),
      .out_port(out_port),
      .write_strobe(write_strobe),
      .read_strobe(),
      .in_port(8'h00),
      .irq(1'b0),
      .irq_ack(),
      .retire(),
      .retire_address(),
      .retire_word(),
      .retire_interrupt(),
      .retire_registers(),
      .retire_carry(),
      .retire_zero(),
      .retire_interrupt_enabled(),
      .retire_stack_pointer()
  );
  /* verilator lint_on PINCONNECTEMPTY */
endmodule
