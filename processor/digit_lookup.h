#pragma once
// The value of two characters and the two digits of a value, for the per-step code: one table
// lookup for a pair of characters, built at compile time from the shared digit table, so a step
// needs no call into another unit. The pair table pays: values taken from a table of the 256
// single characters, two lookups a pair, run the continuous loop about a fifth slower
// (execution_loop_bench).

#include <array>
#include <bit>
#include <cstdint>

#include "common/text/hex_digits.h"
#include "processor/machine_state.h"

namespace nuvra {
namespace lookup {

// The value of every pair of characters, indexed by the pair's two bytes as one 16-bit number.
// (The builtin that std::bit_cast is made of, where the library lacks it, as emscripten's does.)
constexpr std::uint16_t pairIndex(ByteText text) {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<std::uint16_t>(text);
#else
  return __builtin_bit_cast(std::uint16_t, text);
#endif
}
constexpr std::array<std::uint8_t, 65536> makePairValues() {
  std::array<std::uint8_t, 65536> table{};
  for (int first = 0; first < 256; ++first)
    for (int last = 0; last < 256; ++last) {
      const ByteText pair{static_cast<char>(first), static_cast<char>(last)};
      table[pairIndex(pair)] = static_cast<std::uint8_t>(16 * digitValue(pair[0]) + digitValue(pair[1]));
    }
  return table;
}
inline constexpr auto kPairValues = makePairValues();

// 16 times the value of the first character plus the value of the second (digitValue).
inline int byteValue(ByteText text) { return kPairValues[pairIndex(text)]; }

// The two upper-case digits of n, 0 to 255 (a value, an address).
inline ByteText byteText(int n) { return nuvra::kByteDigits[static_cast<std::size_t>(n & 0xFF)]; }

inline char flagText(bool set) { return set ? '1' : '0'; }

}  // namespace lookup

// The address after the current one, as a whole number: 256 after FF.
inline int followingAddress(const MachineState& state) { return lookup::byteValue(state.currentAddress) + 1; }

}  // namespace nuvra
