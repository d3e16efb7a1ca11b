#pragma once
// Inline forms of hexValue and hexText for the per-step code: one table lookup per character,
// built once from the digit table, so a step needs no call into another unit.

#include <array>
#include <cstdint>

#include "machine_state.h"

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

// Same result as hexValue.
inline int byteValue(ByteText text) { return 16 * digitValueOf(text[0]) + digitValueOf(text[1]); }

// Same result as hexText for 0 to 255.
inline ByteText byteText(int n) { return {kHexDigits[(n >> 4) & 0xF], kHexDigits[n & 0xF]}; }

inline char flagText(bool set) { return set ? '1' : '0'; }

}  // namespace lookup

// The address after the current one, as a whole number: 256 after FF.
inline int followingAddress(const MachineState& state) { return lookup::byteValue(state.currentAddress) + 1; }

}  // namespace nuvradbg
