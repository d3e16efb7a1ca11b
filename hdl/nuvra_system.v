// The NUVRA processor with its program memory, for a design to instantiate as one block: the
// core and one block RAM of 256 words, its contents from the $readmemh file named by MEM_FILE
// (`nuvrasm --mem prog` writes prog.mem). Every port of the core but the memory's is passed out;
// the retirement port may be left open, and synthesis then drops what drives it.
module nuvra_system #(
    parameter MEM_FILE = "prog.mem"
) (
    input  wire         clk,
    input  wire         reset,
    output wire [  7:0] port_id,
    output wire [  7:0] out_port,
    output wire         write_strobe,
    output wire         read_strobe,
    input  wire [  7:0] in_port,
    input  wire         irq,
    output wire         irq_ack,
    output wire         retire,
    output wire [  7:0] retire_address,
    output wire [ 15:0] retire_word,
    output wire         retire_interrupt,
    output wire [127:0] retire_registers,
    output wire         retire_carry,
    output wire         retire_zero,
    output wire         retire_interrupt_enabled,
    output wire [  3:0] retire_stack_pointer
);
  wire [ 7:0] address;
  wire [15:0] instruction;

  program_rom #(
      .MEM_FILE(MEM_FILE)
  ) memory (
      .clock(clk),
      .address(address),
      .instruction(instruction)
  );

  nuvra_core core (
      .clk(clk),
      .reset(reset),
      .address(address),
      .instruction(instruction),
      .port_id(port_id),
      .out_port(out_port),
      .write_strobe(write_strobe),
      .read_strobe(read_strobe),
      .in_port(in_port),
      .irq(irq),
      .irq_ack(irq_ack),
      .retire(retire),
      .retire_address(retire_address),
      .retire_word(retire_word),
      .retire_interrupt(retire_interrupt),
      .retire_registers(retire_registers),
      .retire_carry(retire_carry),
      .retire_zero(retire_zero),
      .retire_interrupt_enabled(retire_interrupt_enabled),
      .retire_stack_pointer(retire_stack_pointer)
  );
endmodule
