#include "debugger/machine/machine_state.h"

#include <algorithm>

namespace nuvradbg {

InstructionWord InstructionWord::from(std::string_view text) {
  InstructionWord word;
  word.length = static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), word.chars.size()));
  std::copy_n(text.begin(), word.length, word.chars.begin());
  return word;
}

int hexValue(ByteText text) { return 16 * digitValue(text[0]) + digitValue(text[1]); }

int hexValue(std::string_view text) {
  if (text.empty()) return 0;
  return 16 * digitValue(text.front()) + digitValue(text.back());
}

// The mask wraps n into the table: 256 gives the entry for 0.
ByteText hexText(int n) { return nuvra::kByteDigits[static_cast<std::size_t>(n & 0xFF)]; }

std::array<char, 8> bitText(int n) {
  std::array<char, 8> bits{};
  int weight = 128;
  for (char& bit : bits) {
    bit = n - weight >= 0 ? '1' : '0';
    if (bit == '1') n -= weight;
    weight /= 2;
  }
  return bits;
}

int bitValue(const std::array<char, 8>& bits) {
  int value = 0;
  int weight = 128;
  for (char bit : bits) {
    if (bit == '1') value += weight;
    weight /= 2;
  }
  return value;
}

}  // namespace nuvradbg
