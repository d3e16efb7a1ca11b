#include <gtest/gtest.h>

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

struct Row {
  const char* word;
  const char* address;
  // before: register values by number, and the flags
  std::initializer_list<std::pair<int, const char*>> registers;
  char carry;
  char zero;
  // after: register X, CARRY, ZERO
  int x;
  const char* result;
  char carryAfter;
  char zeroAfter;
};

// The edge cases of the arithmetic rules, worked out by hand.
const Row kRows[] = {
    {"4080", "3C", {{0, "80"}}, '0', '0', 0, "00", '1', '1'},                // ADD s0,80
    {"4001", "3C", {{0, "FF"}}, '0', '0', 0, "00", '1', '1'},                // ADD s0,01
    {"4005", "3C", {{0, "05"}}, '1', '1', 0, "0A", '0', '0'},                // ADD s0,05: leading zero kept
    {"5000", "3C", {{0, "FF"}}, '1', '0', 0, "00", '1', '1'},                // ADDCY s0,00
    {"5000", "3C", {{0, "00"}}, '1', '1', 0, "01", '0', '0'},                // ADDCY: ZERO of this result only
    {"6001", "3C", {{0, "00"}}, '0', '0', 0, "FF", '1', '0'},                // SUB s0,01
    {"6005", "3C", {{0, "05"}}, '0', '0', 0, "00", '0', '1'},                // SUB s0,05
    {"7000", "3C", {{0, "00"}}, '1', '0', 0, "FF", '1', '0'},                // SUBCY s0,00
    {"7004", "3C", {{0, "05"}}, '1', '0', 0, "00", '0', '1'},                // SUBCY s0,04
    {"100F", "3C", {{0, "F0"}}, '1', '0', 0, "00", '0', '1'},                // AND s0,0F
    {"C012", "3C", {{0, "00"}, {1, "00"}}, '1', '0', 0, "00", '0', '1'},     // OR s0,s1
    {"C223", "3C", {{2, "5A"}}, '0', '0', 2, "00", '0', '1'},                // XOR s2,s2
    {"30FF", "3C", {{0, "0F"}}, '0', '1', 0, "F0", '0', '0'},                // XOR s0,FF
    {"0000", "3C", {{0, "7E"}}, '1', '0', 0, "00", '1', '0'},                // LOAD s0,00: no flag
    {"C125", "00", {{1, "7F"}, {2, "80"}}, '1', '0', 1, "00", '1', '1'},     // ADDCY s1,s2
    {"C346", "FF", {{3, "10"}, {4, "20"}}, '0', '1', 3, "F0", '1', '0'},     // SUB s3,s4 at FF
    {"CEF7", "10", {{14, "10"}, {15, "0F"}}, '1', '0', 14, "00", '0', '1'},  // SUBCY sE,sF
    {"C774", "10", {{7, "81"}}, '0', '0', 7, "02", '1', '0'},                // ADD s7,s7
    {"C561", "10", {{5, "C3"}, {6, "A5"}}, '0', '0', 5, "81", '0', '0'},     // AND s5,s6
    {"2AC3", "10", {{10, "0C"}}, '1', '1', 10, "CF", '0', '0'},              // OR sA,C3
    {"C570", "10", {{5, "12"}, {7, "9B"}}, '1', '1', 5, "9B", '1', '1'},     // LOAD s5,s7
    {"CBB0", "10", {{11, "4D"}}, '0', '1', 11, "4D", '0', '1'},              // LOAD sB,sB
    {"0E7f", "10", {}, '0', '0', 14, "7f", '0', '0'},                        // LOAD copies the text unchanged
};

TEST(DataGroup, EdgeCasesChangeOnlyRegisterXTheFlagsAndNextAddress) {
  for (const Row& row : kRows) {
    MachineState state = stateAt(row.address);
    for (const auto& [index, value] : row.registers) state.registers[index] = text2(value);
    state.carry = row.carry;
    state.zero = row.zero;
    state.interruptEnabled = '1';
    MachineState expected = state;
    expected.registers[row.x] = text2(row.result);
    expected.carry = row.carryAfter;
    expected.zero = row.zeroAfter;
    expected.nextAddress = lookup::byteValue(text2(row.address)) + 1;  // 256 after FF
    step(state, row.word);
    expectSameState(state, expected, row.word);
  }
}

TEST(DataGroup, ValuesOfCopiedOddTextsCountZeroPerCharacter) {
  MachineState state = stateAt("00");
  step(state, "0Azz");  // LOAD sA,zz
  EXPECT_EQ(str(state.registers[10]), "zz");
  step(state, "4A01");  // ADD sA,01
  EXPECT_EQ(str(state.registers[10]), "01");
  step(state, "0B9q");  // LOAD sB,9q: 9 x 16 + 0
  step(state, "CB24");  // ADD sB,s2 (s2 is 00)
  EXPECT_EQ(str(state.registers[11]), "90");
}

// The bit-string rule of AND, OR and XOR, spelled out on the eight-character texts.
int bitStringRule(int a, int b, char operation) {
  const auto bitsA = bitText(a);
  const auto bitsB = bitText(b);
  std::array<char, 8> result{};
  for (int i = 0; i < 8; ++i) {
    const bool onA = bitsA[i] == '1';
    const bool onB = bitsB[i] == '1';
    const bool on = operation == '&' ? onA && onB : operation == '|' ? onA || onB : onA != onB;
    result[i] = on ? '1' : '0';
  }
  return bitValue(result);
}

TEST(DataGroup, LogicEqualsTheBitStringRuleForEveryPairOfValues) {
  const std::pair<char, char> operations[] = {{'1', '&'}, {'2', '|'}, {'3', '^'}};
  for (const auto& [digit, operation] : operations)
    for (int a = 0; a < 256; ++a)
      for (int b = 0; b < 256; ++b) {
        MachineState state = stateAt("00");
        state.registers[4] = lookup::byteText(a);
        state.registers[9] = lookup::byteText(b);
        const std::string word = std::string("C49") + digit;
        step(state, word);
        const int expected = bitStringRule(a, b, operation);
        ASSERT_EQ(str(state.registers[4]), str(lookup::byteText(expected))) << word << " " << a << " " << b;
        ASSERT_EQ(state.zero, expected == 0 ? '1' : '0');
        ASSERT_EQ(state.carry, '0');
      }
}

}  // namespace
}  // namespace nuvra
