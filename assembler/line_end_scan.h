#pragma once
// The line ends of the files the assembler reads (the source and the template): a carriage
// return or a line feed ends a line, byte 1A ends the text. Scanning for them is most of the
// work of reading, so eight bytes are tested at a time.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace nuvrasm {

inline constexpr char kEndOfText = 0x1A;

inline constexpr auto kEndsLine = [] {
  std::array<bool, 256> ends{};
  ends['\r'] = ends['\n'] = ends[kEndOfText] = true;
  return ends;
}();

// The classic test for a byte below n over the eight bytes at `at`: the high bit of each such
// byte is set in the result. Every such byte is marked; a borrow may mark a neighbour too, so
// the first mark is at or before the first such byte, and the caller checks it.
inline std::uint64_t bytesBelowLineEndLimit(const char* at) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return (word - kOnes * (kEndOfText + 1)) & ~word & kHighBits;
}

// The position (0 to 7) of the first byte whose high bit is set in `marks`.
inline int firstMarkedByte(std::uint64_t marks) {
  if constexpr (std::endian::native == std::endian::little) return std::countr_zero(marks) / 8;
  return std::countl_zero(marks) / 8;
}

// The first CR, LF or 1A in [from, end), or end. Every line end is below 1B, so eight bytes at
// a time are passed over while none of them is, and the first byte below 1B is found from the
// test's bits.
inline const char* findLineEnd(const char* from, const char* end) {
  while (end - from >= 8) {
    const std::uint64_t below = bytesBelowLineEndLimit(from);
    if (below == 0) {
      from += 8;
      continue;
    }
    from += firstMarkedByte(below);  // a line end, or a tab
    if (kEndsLine[static_cast<unsigned char>(*from)]) return from;
    ++from;
  }
  while (from != end && !kEndsLine[static_cast<unsigned char>(*from)]) ++from;
  return from;
}

}  // namespace nuvrasm
