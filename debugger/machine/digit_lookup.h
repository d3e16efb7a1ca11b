#pragma once
// Inline forms of hexValue and hexText for the per-step code: one table lookup per character,
// built once from the digit table, so a step needs no call into another unit.

#include <array>
#include <bit>
#include <cstdint>

#include "debugger/machine/machine_state.h"

namespace nuvradbg {
namespace lookup {

// Value of every character: its position in the digit table, 0 for any other character.
constexpr std::array<std::uint8_t, 256> makeDigitValues() {
  std::array<std::uint8_t, 256> table{};
  for (std::size_t i = 0; i < kHexDigits.size(); ++i)
    table[static_cast<unsigned char>(kHexDigits[i])] = static_cast<std::uint8_t>(i);
  return table;
}
inline constexpr auto kDigitValues = makeDigitValues();

// True for the sixteen characters of the digit table.
constexpr std::array<bool, 256> makeDigitMembership() {
  std::array<bool, 256> table{};
  for (char c : kHexDigits) table[static_cast<unsigned char>(c)] = true;
  return table;
}
inline constexpr auto kIsDigit = makeDigitMembership();

inline bool isDigit(char c) { return kIsDigit[static_cast<unsigned char>(c)]; }
inline int digitValueOf(char c) { return kDigitValues[static_cast<unsigned char>(c)]; }

// The value of every pair of characters, indexed by the pair's two bytes as one 16-bit number.
constexpr std::uint16_t pairIndex(ByteText text) { return std::bit_cast<std::uint16_t>(text); }
constexpr std::array<std::uint8_t, 65536> makePairValues() {
  std::array<std::uint8_t, 65536> table{};
  for (int first = 0; first < 256; ++first)
    for (int last = 0; last < 256; ++last) {
      const ByteText pair{static_cast<char>(first), static_cast<char>(last)};
      table[pairIndex(pair)] = static_cast<std::uint8_t>(16 * kDigitValues[first] + kDigitValues[last]);
    }
  return table;
}
inline constexpr auto kPairValues = makePairValues();

// Same result as hexValue.
inline int byteValue(ByteText text) { return kPairValues[pairIndex(text)]; }

// The text of every value 0 to 255.
constexpr std::array<ByteText, 256> makeByteTexts() {
  std::array<ByteText, 256> table{};
  for (int n = 0; n < 256; ++n) table[n] = {kHexDigits[n >> 4], kHexDigits[n & 0xF]};
  return table;
}
inline constexpr auto kByteTexts = makeByteTexts();
// Same result as hexText for 0 to 255.
inline ByteText byteText(int n) { return kByteTexts[n & 0xFF]; }
inline ByteText addressText(int index) { return kByteTexts[index]; }

inline char flagText(bool set) { return set ? '1' : '0'; }

}  // namespace lookup

// The address after the current one, as a whole number: 256 after FF.
inline int followingAddress(const MachineState& state) { return lookup::byteValue(state.currentAddress) + 1; }

}  // namespace nuvradbg
