#include <gtest/gtest.h>

#include <string>

#include "isa_test_support.h"

namespace nuvra {
namespace {

using isa_test::bitText;
using isa_test::bitValue;
using isa_test::expectSameState;
using isa_test::stateAt;
using isa_test::step;
using isa_test::str;
using isa_test::text2;

struct Case {
  const char* word;
  const char* before;
  char carry;
  const char* after;
  char carryAfter;
  char zeroAfter;
};

// The shift and rotate edge cases, worked out by hand.
const Case kCases[] = {
    {"D00E", "01", '0', "00", '1', '1'},  // SR0 of 01
    {"D006", "80", '0', "00", '1', '1'},  // SL0 of 80
    {"D00F", "00", '0', "80", '0', '0'},  // SR1 of 00
    {"D007", "00", '0', "01", '0', '0'},  // SL1 of 00
    {"D00A", "80", '0', "C0", '0', '0'},  // SRX of 80
    {"D00A", "81", '0', "C0", '1', '0'},  // SRX of 81
    {"D004", "01", '0', "03", '0', '0'},  // SLX of 01
    {"D004", "80", '0', "00", '1', '1'},  // SLX of 80
    {"D008", "00", '1', "80", '0', '0'},  // SRA of 00 with CARRY 1
    {"D000", "7F", '1', "FF", '0', '0'},  // SLA of 7F with CARRY 1
    {"D000", "80", '0', "00", '1', '1'},  // SLA of 80 with CARRY 0
    {"D00C", "01", '0', "80", '1', '0'},  // RR of 01
    {"D002", "80", '0', "01", '1', '0'},  // RL of 80
    {"D00C", "00", '1', "00", '0', '1'},  // RR of 00
    {"D002", "00", '1', "00", '0', '1'},  // RL of 00
    {"D00E", "1E", '0', "0F", '0', '0'},  // SR0 of 1E: two digits
    {"D508", "A5", '1', "D2", '1', '0'},  // SRA s5
    {"D500", "A5", '0', "4A", '1', '0'},  // SLA s5
};

TEST(ShiftGroup, EdgeCasesChangeOnlyTheRegisterTheFlagsAndNextAddress) {
  for (const Case& c : kCases) {
    MachineState state = stateAt("41");
    const int x = nuvra::hexDigitPosition(c.word[1]);
    state.registers[x] = text2(c.before);
    state.registers[(x + 1) % 16] = text2("5A");
    state.carry = c.carry;
    state.zero = c.zeroAfter == '1' ? '0' : '1';
    state.interruptEnabled = '1';
    MachineState expected = state;
    expected.registers[x] = text2(c.after);
    expected.carry = c.carryAfter;
    expected.zero = c.zeroAfter;
    expected.nextAddress = 0x42;
    step(state, c.word);
    expectSameState(state, expected, std::string(c.word) + " of " + c.before);
  }
}

// The rule of each code, spelled out on the eight-character bit string: the new CARRY and
// the new string.
std::pair<char, std::string> byTheBitString(const std::string& code, const std::string& b, char carry) {
  const std::string head = b.substr(0, 7);
  const std::string tail = b.substr(1);
  const char first = b.front();
  const char last = b.back();
  if (code == "0E") return {last, "0" + head};
  if (code == "0F") return {last, "1" + head};
  if (code == "0A") return {last, first + head};
  if (code == "08") return {last, carry + head};
  if (code == "0C") return {last, last + head};
  if (code == "06") return {first, tail + "0"};
  if (code == "07") return {first, tail + "1"};
  if (code == "04") return {first, tail + last};
  if (code == "00") return {first, tail + carry};
  return {first, tail + first};  // 02
}

TEST(ShiftGroup, EveryCodeEqualsTheBitStringRuleForEveryValueAndCarry) {
  for (const char* code : {"0E", "0F", "0A", "08", "0C", "06", "07", "04", "00", "02"})
    for (int v = 0; v < 256; ++v)
      for (char carry : {'0', '1'}) {
        MachineState state = stateAt("00");
        state.registers[12] = lookup::byteText(v);
        state.carry = carry;
        step(state, std::string("DC") + code);
        const auto bits = bitText(v);
        const auto [carryAfter, n] = byTheBitString(code, std::string(bits.begin(), bits.end()), carry);
        ASSERT_EQ(n.size(), 8u);
        std::array<char, 8> nBits{};
        std::copy(n.begin(), n.end(), nBits.begin());
        const int r = bitValue(nBits);
        ASSERT_EQ(str(state.registers[12]), str(lookup::byteText(r))) << code << " " << v << " " << carry;
        ASSERT_EQ(state.carry, carryAfter) << code << " " << v << " " << carry;
        ASSERT_EQ(state.zero, r == 0 ? '1' : '0') << code << " " << v << " " << carry;
      }
}

}  // namespace
}  // namespace nuvra
