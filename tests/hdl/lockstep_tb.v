// Runs nuvra_system on the program in program.mem (the current directory) and writes one JSON
// object per retired step to hardware.jsonl, with the keys of nuvrasim's trace that the
// retirement port carries: step, address, word, registers, carry, zero, interrupt_enabled,
// stack_pointer, then port, value and direction for a step whose strobe came in the clock
// before its retire, and "interrupt": true for a step that follows a taken interrupt.
//
// What drives it:
//   +steps=N          retires to run (after the reset, if one is asked for, N more)
//   +seed=S           the value INPUT reads: (port * 151 + k * 29 + (k div 256) * 7 + S)
//                     mod 256 for the k-th read from that port, k counted from 0
//   interrupts.mem    ($readmemh, optional) step numbers in rising order, 0 ends the list: irq
//                     is raised in the clock in which that step retires, as nuvrasim's
//                     --interrupt raises key I after it
//   +reset_step=N +reset_clock=C   raise reset for one clock, the C-th clock (from 0) of step
//                     N, counted from the clock in which step N-1 retires; the bench then
//                     starts again as after power-up (steps, reads and interrupts from the first)
//                     and writes {"reset":true} between the two runs
//
// It also checks the timing the core promises and prints each fault as a line starting with
// "TIMING:": the first retire three clocks after the last clock with reset high, retires two
// clocks apart and three before a step that follows an interrupt; a strobe in the clock just
// before a retire, at most one per step, never both; irq_ack for one clock, with address FF,
// two clocks before the retire of the interrupt's step, once for each; in every clock after a
// rising edge with reset high no strobe, irq_ack or retire and address 00. At the end it prints
// "retired N steps, M interrupts".
module lockstep_tb;
  reg clk = 1'b0;
  reg reset = 1'b1;
  reg irq = 1'b0;
  reg [7:0] in_port = 8'h00;

  wire [7:0] port_id, out_port;
  wire write_strobe, read_strobe, irq_ack;
  wire retire, retire_interrupt, retire_carry, retire_zero, retire_interrupt_enabled;
  wire [7:0] retire_address;
  wire [15:0] retire_word;
  wire [127:0] retire_registers;
  wire [3:0] retire_stack_pointer;

  nuvra_system #(
      .MEM_FILE("program.mem")
  ) system (
      .clk(clk),
      .reset(reset),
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

  always #5 clk = ~clk;

  integer steps, seed, reset_step, reset_clock, out, r;
  integer cycle = 0;              // the clock being looked at, counted from 0
  integer last_reset_cycle = 0;   // the last clock with reset high
  integer last_retire_cycle = -1; // -1: none since the last reset
  integer retired = 0;            // steps retired since the last reset
  integer interrupts_taken = 0, acks = 0;
  integer faults = 0;
  integer reset_countdown = -1;
  integer next_interrupt = 0;
  reg [31:0] interrupt_steps[0:4095];
  reg [15:0] reads[0:255];
  reg reset_before = 1'b1;        // reset was high in the clock before this one
  reg reset_done = 1'b0;
  reg strobe_before = 1'b0;       // a strobe came in the clock before this one
  reg irq_before = 1'b0;          // irq was raised for the edge that began this clock
  reg ack_before = 1'b0, ack_two_before = 1'b0;
  reg pending = 1'b0, pending_in = 1'b0;
  reg [7:0] pending_port, pending_value;
  integer i;

  task fault(input [8*72-1:0] what);
    begin
      $display("TIMING: clock %0d, step %0d: %0s", cycle, retired + 1, what);
      faults = faults + 1;
    end
  endtask

  task restart;
    begin
      retired = 0;
      last_retire_cycle = -1;
      next_interrupt = 0;
      pending = 1'b0;
      for (i = 0; i < 256; i = i + 1) reads[i] = 16'd0;
    end
  endtask

  function [7:0] input_value(input [7:0] port, input [15:0] k);
    input_value = port * 8'd151 + k[7:0] * 8'd29 + k[15:8] * 8'd7 + seed[7:0];
  endfunction

  task write_step;
    begin
      $fwrite(out, "{\"step\":%0d,\"address\":\"%h\",\"word\":\"%h\",\"registers\":[", retired,
              retire_address, retire_word);
      for (i = 0; i < 16; i = i + 1)
        $fwrite(out, "%s\"%h\"", i == 0 ? "" : ",", retire_registers[i*8+:8]);
      $fwrite(out, "],\"carry\":%0d,\"zero\":%0d,\"interrupt_enabled\":%0d,\"stack_pointer\":%0d",
              retire_carry, retire_zero, retire_interrupt_enabled, retire_stack_pointer);
      if (pending) begin
        $fwrite(out, ",\"port\":\"%h\",\"value\":\"%h\"", pending_port, pending_value);
        if (pending_in) $fwrite(out, ",\"direction\":\"in\"");
        else $fwrite(out, ",\"direction\":\"out\"");
      end
      if (retire_interrupt) $fwrite(out, ",\"interrupt\":true");
      $fwrite(out, "}\n");
    end
  endtask

  initial begin
    for (i = 0; i < 4096; i = i + 1) interrupt_steps[i] = 32'd0;
    r = $fopen("interrupts.mem", "r");
    if (r != 0) begin
      $fclose(r);
      $readmemh("interrupts.mem", interrupt_steps);
    end
    if (!$value$plusargs("steps=%d", steps)) steps = 100;
    if (!$value$plusargs("seed=%d", seed)) seed = 0;
    if (!$value$plusargs("reset_step=%d", reset_step)) reset_step = 0;
    if (!$value$plusargs("reset_clock=%d", reset_clock)) reset_clock = 0;
    restart;
    out = $fopen("hardware.jsonl", "w");
  end

  // Everything is looked at in the middle of a clock, and the inputs for the edge that ends it
  // are set there too.
  always @(negedge clk) begin
    if (reset_before) begin
      if (retire || write_strobe || read_strobe || irq_ack) fault("an output is high after a reset edge");
      if (system.core.address !== 8'h00) fault("address is not 00 after a reset edge");
    end
    if (write_strobe && read_strobe) fault("both strobes at once");
    if (strobe_before && !retire && !reset_before) fault("no retire after a strobe");
    if (irq_ack && system.core.address !== 8'hFF) fault("address is not FF with irq_ack");
    if (irq_ack && ack_before) fault("irq_ack for more than one clock");
    if (irq_ack && !irq_before) fault("irq_ack without a request");
    if (irq_ack) acks = acks + 1;

    irq = 1'b0;
    if (retire) begin
      if (last_retire_cycle < 0) begin
        if (cycle - last_reset_cycle != 3) fault("the first retire is not in the third clock after reset");
      end else if (cycle - last_retire_cycle != (retire_interrupt ? 3 : 2)) begin
        fault("retires are not two clocks apart, three after an interrupt");
      end
      if (retire_interrupt != ack_two_before) fault("irq_ack is not two clocks before the interrupt's retire");
      if (retire_interrupt) interrupts_taken = interrupts_taken + 1;
      last_retire_cycle = cycle;
      retired = retired + 1;
      write_step;
      pending = 1'b0;
      while (interrupt_steps[next_interrupt] != 0 && interrupt_steps[next_interrupt] < retired)
        next_interrupt = next_interrupt + 1;
      if (interrupt_steps[next_interrupt] == retired) irq = 1'b1;
      if (!reset_done && reset_step > 0 && retired == reset_step - 1) reset_countdown = reset_clock;
      if (retired == steps && (reset_done || reset_step == 0)) begin
        $display("retired %0d steps, %0d interrupts", retired, interrupts_taken);
        if (acks != interrupts_taken) fault("irq_ack count differs from the interrupts taken");
        $fclose(out);
        $finish;
      end
    end else if (last_retire_cycle < 0 && cycle - last_reset_cycle == 3) begin
      fault("no retire in the third clock after reset");
    end

    if (write_strobe || read_strobe) begin
      if (pending) fault("a second strobe before the retire");
      pending = 1'b1;
      pending_in = read_strobe;
      pending_port = port_id;
      pending_value = read_strobe ? input_value(port_id, reads[port_id]) : out_port;
      if (read_strobe) begin
        in_port = pending_value;
        reads[port_id] = reads[port_id] + 16'd1;
      end
    end

    // A reset asked for: high for the one clock, then the run starts again.
    reset = 1'b0;
    if (reset_countdown == 0) begin
      reset = 1'b1;
      reset_done = 1'b1;
      reset_countdown = -1;
    end else if (reset_countdown > 0) begin
      reset_countdown = reset_countdown - 1;
    end
    if (cycle < 1) reset = 1'b1;  // power-up

    ack_two_before = ack_before;
    ack_before = irq_ack;
    strobe_before = (write_strobe || read_strobe) && !reset;
    if (reset) begin
      last_reset_cycle = cycle;
      if (reset_done && cycle > 1) $fwrite(out, "{\"reset\":true}\n");
      restart;
      acks = 0;  // an abandoned entry has its irq_ack and no retire
      interrupts_taken = 0;
      ack_before = 1'b0;
      ack_two_before = 1'b0;
    end
    reset_before = reset;
    irq_before = irq && !reset;
    cycle = cycle + 1;
    if (cycle > 20 * steps + 100) begin
      fault("the run did not end");
      $finish;
    end
  end

endmodule
