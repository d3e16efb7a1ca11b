#include "simulator/run/json_trace_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "memory_sink.h"

namespace nuvrasim {
namespace {

std::array<ByteText, 16> registersWith(int index, ByteText value) {
  std::array<ByteText, 16> registers;
  registers.fill({'0', '0'});
  registers[index] = value;
  return registers;
}

constexpr std::string_view kRegistersWithSA05 =
    R"("registers":["00","00","00","00","00","00","00","00","00","00","05","00","00","00","00","00"])";

TEST(JsonTraceWriter, EachStepIsOneObjectWithItsKeysInTheirOrder) {
  const auto registers = registersWith(10, {'0', '5'});
  MemorySink sink;
  JsonTraceWriter trace(sink);

  StepRecord load{1, 0x00, "0A05", "LOAD sA,05", "start", &registers};
  trace.step(load);

  StepRecord output{2, 0x01, "EA4F", "OUTPUT sA,4F", "", &registers, '1', '0', '1'};
  output.direction = PortDirection::Out;
  output.port = {'4', 'F'};
  output.value = {'0', '5'};
  output.stackPointer = 15;
  trace.step(output);

  StepRecord input{18446744073709551615u, 0xFF, "A010", "INPUT s0,10", "isr", &registers, '0', '1', '0'};
  input.direction = PortDirection::In;
  input.port = {'1', '0'};
  input.value = {'7', 'F'};
  input.afterInterrupt = true;
  trace.step(input);
  trace.finish();

  const std::string registersText(kRegistersWithSA05);
  EXPECT_EQ(
      sink.text,
      R"({"step":1,"address":"00","word":"0A05","text":"LOAD sA,05","label":"start",)" + registersText +
          R"(,"carry":0,"zero":0,"interrupt_enabled":0,"stack_pointer":0})"
          "\n"
          R"({"step":2,"address":"01","word":"EA4F","text":"OUTPUT sA,4F",)" +
          registersText +
          R"(,"carry":1,"zero":0,"interrupt_enabled":1,"stack_pointer":15,"port":"4F","value":"05","direction":"out"})"
          "\n"
          R"({"step":18446744073709551615,"address":"FF","word":"A010","text":"INPUT s0,10","label":"isr",)" +
          registersText +
          R"(,"carry":0,"zero":1,"interrupt_enabled":0,"stack_pointer":0,"port":"10","value":"7F","direction":"in",)"
          R"("interrupt":true})"
          "\n");
}

TEST(JsonTraceWriter, BytesOfAHandMadeWordThatAreNotPlainAsciiAreEscaped) {
  struct Case {
    std::string text;
    std::string escaped;
  };
  for (const Case& c : std::vector<Case>{
           {"0A05", "0A05"},
           {"\xE9\xFF", "\\u00E9\\u00FF"},
           {"\x1B[2J", "\\u001B[2J"},
           {std::string("\0\x7F", 2), "\\u0000\\u007F"},
           {"a\"b\\c", "a\\\"b\\\\c"},
           {"\t\n", "\\u0009\\u000A"},
       }) {
    std::string out;
    appendJsonString(out, c.text);
    EXPECT_EQ(out, c.escaped);
  }
}

TEST(JsonTraceWriter, ALongTraceReachesItsSinkInLargePiecesAndWhole) {
  const auto registers = registersWith(0, {'0', '0'});
  MemorySink sink;
  JsonTraceWriter trace(sink);
  std::string expected;
  for (std::uint64_t step = 1; step <= 5000; ++step) {
    trace.step(StepRecord{step, 0x10, "8110", "JUMP 10", "", &registers});
    expected += R"({"step":)" + std::to_string(step) + R"(,"address":"10","word":"8110","text":"JUMP 10",)";
    expected += R"("registers":["00","00","00","00","00","00","00","00","00","00","00","00","00","00","00","00"],)";
    expected += R"("carry":0,"zero":0,"interrupt_enabled":0,"stack_pointer":0})"
                "\n";
  }
  trace.finish();
  EXPECT_EQ(sink.text, expected);
  EXPECT_LT(sink.writes, 20);  // about 900 KB in 64 KiB pieces, not a write per step
}

}  // namespace
}  // namespace nuvrasim
