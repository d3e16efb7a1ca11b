#pragma once
// The debugger's model of the processor. Every value is held as text, as the user sees it:
// registers and addresses as two characters, flags as '0' or '1', words as up to four
// characters. Storage is fixed-size so a step allocates nothing.

#include <array>
#include <cstdint>
#include <string_view>

#include "common/text/hex_digits.h"
#include "processor/call_stack.h"

namespace nuvra {

// Two characters: a register, a constant, a port or an address. Normally upper-case hex
// digits; a hand-made file can put any character here (shown as it stands, valued 0).
using ByteText = ByteDigits;

// One program word exactly as it stood in the .coe file: normally four hex digits, shorter
// (possibly empty) when the file's line was short.
struct InstructionWord {
  std::array<char, 4> chars{};
  std::uint8_t length = 0;

  std::string_view text() const { return {chars.data(), length}; }
  static InstructionWord from(std::string_view text);
};

enum class RunMode : std::uint8_t { SingleStep, Continuous };

// Value of a character for arithmetic: its position in "0123456789ABCDEF", or 0 outside it.
constexpr int digitValue(char c) { return nuvra::isHexDigit(c) ? nuvra::hexDigitValue(c) : 0; }

struct MachineState {
  ByteText currentAddress{'0', '0'};
  InstructionWord instruction;
  // The last word that an instruction group claimed: its assembly text is the step's
  // instruction text, built only when a step is shown. Empty until a word is claimed.
  InstructionWord textWord;
  int nextAddress = 0;  // 0 to 256
  std::array<ByteText, 16> registers = initialRegisters();
  char carry = '0';
  char zero = '0';
  char interruptEnabled = '0';
  char savedCarry = '0';
  char savedZero = '0';
  CallStack callStack;
  RunMode runMode = RunMode::SingleStep;
  int dotCount = 0;  // 0 to 999

 private:
  static std::array<ByteText, 16> initialRegisters() {
    std::array<ByteText, 16> r{};
    r.fill(ByteText{'0', '0'});
    return r;
  }
};

}  // namespace nuvra
