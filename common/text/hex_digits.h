#pragma once
// The hex digits both programs read and write: "0123456789ABCDEF", upper case only (a caller
// that accepts a to f upper-cases first, see ascii_case.h). Tables built at compile time, so
// a digit or a byte's text is one lookup.

#include <array>
#include <cstddef>
#include <string_view>

namespace nuvra {

inline constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// The position of every character in kHexDigits, -1 for any other character.
inline constexpr auto kHexDigitPositions = [] {
  std::array<signed char, 256> positions{};
  positions.fill(-1);
  for (std::size_t i = 0; i < kHexDigits.size(); ++i)
    positions[static_cast<unsigned char>(kHexDigits[i])] = static_cast<signed char>(i);
  return positions;
}();

// The position of the character in kHexDigits, or -1.
constexpr int hexDigitPosition(char c) { return kHexDigitPositions[static_cast<unsigned char>(c)]; }
// True for the sixteen characters of kHexDigits.
constexpr bool isHexDigit(char c) { return hexDigitPosition(c) >= 0; }
// The value of a digit; the caller has checked isHexDigit.
constexpr int hexDigitValue(char c) { return hexDigitPosition(c); }

// The value of exactly two hex digits ("00" to "FF"); -1 for any other text.
constexpr int twoDigitValue(std::string_view digits) {
  if (digits.size() != 2 || !isHexDigit(digits[0]) || !isHexDigit(digits[1])) return -1;
  return hexDigitValue(digits[0]) * 16 + hexDigitValue(digits[1]);
}

// Two hex digits, as a byte's value is written.
using ByteDigits = std::array<char, 2>;

// The two digits of every value 0 to 255, leading zero included.
inline constexpr auto kByteDigits = [] {
  std::array<ByteDigits, 256> texts{};
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = {kHexDigits[i / 16], kHexDigits[i % 16]};
  return texts;
}();

// The two digits of `value` (0 to 255) as a view of kByteDigits, valid for the whole run.
inline std::string_view byteDigitsText(int value) { return {kByteDigits[static_cast<std::size_t>(value)].data(), 2}; }

}  // namespace nuvra
