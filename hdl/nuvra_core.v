// The NUVRA processor: sixteen 8-bit registers, CARRY and ZERO, one interrupt input, 256 ports,
// a sixteen-slot ring of return addresses and a program memory of 256 words of 16 bits read as a
// block RAM reads (the word of the address presented before a rising edge is on `instruction`
// after it).
//
// A step takes two clocks: in the fetch clock `address` holds the program counter and the
// memory reads it; in the execute clock the word is on `instruction`, is decoded and carried
// out, and the edge that ends the clock writes its results. `retire` is high in the clock after
// that edge, which is the fetch clock of the next step. OUTPUT and INPUT give their strobe in
// the execute clock; INPUT takes `in_port` at the edge that ends it.
//
// `irq` is looked at only at the edge that ends a clock with `retire` high. When it is high and
// interrupts are enabled, the flags are saved, interrupts forbidden, the address that would run
// next pushed and the program counter set to FF at that edge; the clock that follows is the
// extra one of the entry (`irq_ack` high, `address` FF), then the word at FF executes.
//
// `reset` is synchronous and gives the start state at every edge that sees it: address 00,
// all registers, flags, stack slots and the stack pointer 0. A word that no instruction group
// claims takes its two clocks and changes nothing, so the same address runs again.
module nuvra_core (
    input  wire         clk,
    input  wire         reset,
    // program memory
    output wire [  7:0] address,
    input  wire [ 15:0] instruction,
    // ports
    output wire [  7:0] port_id,
    output wire [  7:0] out_port,
    output wire         write_strobe,
    output wire         read_strobe,
    input  wire [  7:0] in_port,
    // interrupt
    input  wire         irq,
    output wire         irq_ack,
    // retirement port: one record per step, for test benches
    output reg          retire,
    output reg  [  7:0] retire_address,
    output reg  [ 15:0] retire_word,
    output reg          retire_interrupt,
    output reg  [127:0] retire_registers,
    output reg          retire_carry,
    output reg          retire_zero,
    output reg          retire_interrupt_enabled,
    output reg  [  3:0] retire_stack_pointer
);
  localparam [1:0] FETCH = 2'd0, EXECUTE = 2'd1, ENTRY = 2'd2;

  reg [1:0] phase;
  reg [7:0] pc;
  reg [127:0] registers;  // s0 in bits 7:0, ... sF in 127:120
  reg carry, zero, interrupt_enabled, saved_carry, saved_zero;
  reg [127:0] stack;  // slot 0 in bits 7:0, ... slot 15 in 127:120
  reg [3:0] stack_pointer;
  reg entered;  // the step being fetched or executed follows an interrupt entry

  // The word's hex digits, d1 the most significant.
  wire [3:0] d1 = instruction[15:12];
  wire [3:0] d2 = instruction[11:8];
  wire [3:0] d3 = instruction[7:4];
  wire [3:0] d4 = instruction[3:0];
  wire [7:0] literal = instruction[7:0];

  wire [7:0] register_x = registers[{d2, 3'b000}+:8];
  wire [7:0] register_y = registers[{d3, 3'b000}+:8];

  // The instruction groups. LOAD to SUBCY with a constant are 0 to 7 in d1; with a register, C
  // in d1 and 0 to 7 in d4. Shifts are D X 0 c for ten codes c: every even one, 7 and F.
  wire is_data_constant = ~instruction[15];
  wire is_data_register = d1 == 4'hC && ~d4[3];
  wire is_data = is_data_constant | is_data_register;
  wire [2:0] operation = is_data_register ? d4[2:0] : d1[2:0];
  wire is_shift = d1 == 4'hD && d3 == 4'h0 && (~d4[0] || d4[2:0] == 3'b111);
  wire is_output = d1 == 4'hE || (d1 == 4'hF && d4 == 4'h0);
  wire is_input = d1 == 4'hA || (d1 == 4'hB && d4 == 4'h0);

  // Program flow, 8 or 9 in d1: bit 12 marks a condition, bits 11:10 name it (Z, NZ, C, NC),
  // bits 9:8 the kind (JUMP 01, CALL 11, RETURN 00 with 80 below). Unconditional forms have 00
  // as their condition bits.
  wire is_flow = d1[3:1] == 3'b100 && (instruction[12] || instruction[11:10] == 2'b00);
  wire is_jump = is_flow && instruction[9:8] == 2'b01;
  wire is_call = is_flow && instruction[9:8] == 2'b11;
  wire is_return = is_flow && instruction[9:8] == 2'b00 && literal == 8'h80;
  reg  condition_holds;
  always @* begin
    case (instruction[11:10])
      2'b00:   condition_holds = zero;
      2'b01:   condition_holds = ~zero;
      2'b10:   condition_holds = carry;
      default: condition_holds = ~carry;
    endcase
  end
  wire transfers = ~instruction[12] | condition_holds;

  // 8030 ENABLE INTERRUPT, 8010 DISABLE INTERRUPT, 80F0 RETURNI ENABLE, 80D0 RETURNI DISABLE:
  // bit 7 marks RETURNI, bit 5 is the new INTERRUPT_ENABLED.
  wire is_interrupt_word = d1 == 4'h8 && d2 == 4'h0 && d4 == 4'h0 && d3[0] && d3[3] == d3[2];
  wire is_returni = is_interrupt_word & d3[3];

  wire claimed = is_data | is_shift | is_output | is_input | is_jump | is_call | is_return |
      is_interrupt_word;

  // Load, logic and arithmetic: operation 0 LOAD, 1 AND, 2 OR, 3 XOR, 4 ADD, 5 ADDCY, 6 SUB,
  // 7 SUBCY. A subtraction adds the complement; its borrow is the missing carry out.
  wire [7:0] operand = is_data_register ? register_y : literal;
  wire subtract = operation[1];
  wire carry_in = operation[0] & carry;
  wire [8:0] sum = {1'b0, register_x} + {1'b0, operand ^ {8{subtract}}} + {8'd0, subtract ^ carry_in};
  reg  [7:0] logic_result;
  always @* begin
    case (operation[1:0])
      2'b00:   logic_result = operand;
      2'b01:   logic_result = register_x & operand;
      2'b10:   logic_result = register_x | operand;
      default: logic_result = register_x ^ operand;
    endcase
  end
  wire [7:0] data_result = operation[2] ? sum[7:0] : logic_result;
  wire data_carry = operation[2] & (subtract ^ sum[8]);

  // Shifts and rotates: d4 bit 3 says right; bits 2:0 name the bit that comes in.
  reg  shift_fill;
  always @* begin
    case (d4[2:0])
      3'b110:  shift_fill = 1'b0;
      3'b111:  shift_fill = 1'b1;
      3'b010:  shift_fill = register_x[7];
      3'b100:  shift_fill = register_x[0];
      default: shift_fill = carry;
    endcase
  end
  wire [7:0] shift_result = d4[3] ? {shift_fill, register_x[7:1]} : {register_x[6:0], shift_fill};
  wire shift_carry = d4[3] ? register_x[0] : register_x[7];

  wire [7:0] result = is_shift ? shift_result : is_input ? in_port : data_result;
  wire writes_register = is_data | is_shift | is_input;
  wire sets_flags = (is_data && operation != 3'd0) || is_shift;
  wire new_carry = is_shift ? shift_carry : data_carry;

  // The call stack ring: a push writes the slot at the pointer, a pop reads the one before it.
  wire [3:0] stack_pointer_below = stack_pointer - 4'd1;
  wire [7:0] stack_top = stack[{stack_pointer_below, 3'b000}+:8];
  wire [7:0] pc_following = pc + 8'd1;
  wire pushes = is_call & transfers;
  wire pops = (is_return & transfers) | is_returni;

  // The state after the step in execution, written at the edge that ends the execute clock.
  reg [127:0] next_registers;
  reg [127:0] next_stack;
  reg [7:0] next_pc;
  reg [3:0] next_stack_pointer;
  reg next_carry, next_zero, next_interrupt_enabled;
  always @* begin
    next_registers = registers;
    if (writes_register) next_registers[{d2, 3'b000}+:8] = result;
    next_carry = carry;
    next_zero = zero;
    if (sets_flags) begin
      next_carry = new_carry;
      // ZERO from each kind of result on its own, a shorter path than through their choice
      next_zero  = is_shift ? shift_result == 8'h00 :
          operation[2] ? sum[7:0] == 8'h00 : logic_result == 8'h00;
    end else if (is_returni) begin
      next_carry = saved_carry;
      next_zero  = saved_zero;
    end
    next_interrupt_enabled = is_interrupt_word ? d3[1] : interrupt_enabled;
    next_stack = stack;
    next_stack_pointer = stack_pointer;
    if (pushes) begin
      next_stack[{stack_pointer, 3'b000}+:8] = pc_following;
      next_stack_pointer = stack_pointer + 4'd1;
    end else if (pops) begin
      next_stack_pointer = stack_pointer_below;
    end
    if ((is_jump | is_call) & transfers) next_pc = literal;
    else if (pops) next_pc = stack_top;
    else if (claimed) next_pc = pc_following;
    else next_pc = pc;
  end

  wire executing = phase == EXECUTE;
  wire take_interrupt = phase == FETCH && retire && irq && interrupt_enabled;

  assign address = pc;
  assign port_id = d1[0] ? register_y : literal;  // B and F name the port by register
  assign out_port = register_x;
  assign write_strobe = executing & is_output;
  assign read_strobe = executing & is_input;
  assign irq_ack = phase == ENTRY;

  always @(posedge clk) begin
    if (reset) begin
      phase <= FETCH;
      pc <= 8'h00;
      registers <= 128'd0;
      carry <= 1'b0;
      zero <= 1'b0;
      interrupt_enabled <= 1'b0;
      saved_carry <= 1'b0;
      saved_zero <= 1'b0;
      stack <= 128'd0;
      stack_pointer <= 4'd0;
      entered <= 1'b0;
      retire <= 1'b0;
    end else begin
      retire <= 1'b0;
      case (phase)
        FETCH:
        if (take_interrupt) begin
          stack[{stack_pointer, 3'b000}+:8] <= pc;
          stack_pointer <= stack_pointer + 4'd1;
          saved_carry <= carry;
          saved_zero <= zero;
          interrupt_enabled <= 1'b0;
          pc <= 8'hFF;
          entered <= 1'b1;
          phase <= ENTRY;
        end else begin
          phase <= EXECUTE;
        end
        ENTRY: phase <= EXECUTE;
        default: begin
          registers <= next_registers;
          carry <= next_carry;
          zero <= next_zero;
          interrupt_enabled <= next_interrupt_enabled;
          stack <= next_stack;
          stack_pointer <= next_stack_pointer;
          pc <= next_pc;
          entered <= 1'b0;
          phase <= FETCH;
          retire <= 1'b1;
          retire_address <= pc;
          retire_word <= instruction;
          retire_interrupt <= entered;
          retire_registers <= next_registers;
          retire_carry <= next_carry;
          retire_zero <= next_zero;
          retire_interrupt_enabled <= next_interrupt_enabled;
          retire_stack_pointer <= next_stack_pointer;
        end
      endcase
    end
  end
endmodule
