#pragma once
// Small text rules shared by the passes: the white space of the source (blank and tab only),
// case conversion of the letters a to z, the hex digit table and the label characters.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace nuvrasm {

inline constexpr std::string_view kHexDigits = "0123456789ABCDEF";

inline bool isWhiteSpace(char c) { return c == ' ' || c == '\t'; }
inline std::string_view trimStart(std::string_view text) {
  const char* first = text.data();
  const char* const end = first + text.size();
  while (first != end && isWhiteSpace(*first)) ++first;
  return {first, static_cast<std::size_t>(end - first)};
}
inline std::string_view trimBoth(std::string_view text) {
  text = trimStart(text);
  while (!text.empty() && isWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}
inline char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
std::string lowerCase(std::string_view text);

// A copy of the text with a to z in upper case.
std::string upperCased(std::string_view text);

// Position of every character in kHexDigits, -1 for the others.
inline constexpr auto kHexDigitValues = [] {
  std::array<signed char, 256> values{};
  values.fill(-1);
  for (std::size_t i = 0; i < kHexDigits.size(); ++i)
    values[static_cast<unsigned char>(kHexDigits[i])] = static_cast<signed char>(i);
  return values;
}();

// True for the characters of kHexDigits; callers upper-case first where the source allows a to f.
inline bool isHexDigit(char c) { return kHexDigitValues[static_cast<unsigned char>(c)] >= 0; }
// The position of the digit in kHexDigits; the caller has checked isHexDigit.
inline int hexDigitValue(char c) { return kHexDigitValues[static_cast<unsigned char>(c)]; }
// Two upper-case hex digits with a leading zero; value must be 0 to 255.
std::string twoHexDigits(int value);
// The same text without building a string: a view of a table that lasts for the whole run.
std::string_view twoHexDigitsText(int value);

// A number as the console prints it: a blank, the decimal digits, a blank.
std::string numberAsPrinted(std::size_t value);

// The 63 characters a label may consist of, and for every character whether it is one.
inline constexpr std::string_view kLabelCharacters = "abcdefghijklmnopqrstuvwxyz_ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
inline constexpr auto kIsLabelCharacter = [] {
  std::array<bool, 256> table{};
  for (char c : kLabelCharacters) table[static_cast<unsigned char>(c)] = true;
  return table;
}();
inline bool isLabelCharacter(char c) { return kIsLabelCharacter[static_cast<unsigned char>(c)]; }
// The position of the first character that is no label character, or npos.
inline std::size_t firstNonLabelCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isLabelCharacter(text[i])) return i;
  }
  return std::string_view::npos;
}

}  // namespace nuvrasm
