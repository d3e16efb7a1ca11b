// nuvra_system as a design of its own for measuring size and speed: every port on a pin but
// the retirement port, which is left open (as in a design that uses the processor), so that
// synthesis drops what drives it.
module nuvra_system_on_pins (
    input  wire       clk,
    input  wire       reset,
    output wire [7:0] port_id,
    output wire [7:0] out_port,
    output wire       write_strobe,
    output wire       read_strobe,
    input  wire [7:0] in_port,
    input  wire       irq,
    output wire       irq_ack
);
  /* verilator lint_off PINCONNECTEMPTY */
  nuvra_system #(
      .MEM_FILE("prog.mem")
  ) cpu (
      .clk(clk),
      .reset(reset),
      .port_id(port_id),
      .out_port(out_port),
      .write_strobe(write_strobe),
      .read_strobe(read_strobe),
      .in_port(in_port),
      .irq(irq),
      .irq_ack(irq_ack),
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
