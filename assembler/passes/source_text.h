#pragma once
// Small text rules of the source shared by the passes: its white space (blank and tab only),
// the label characters and numbers as the console prints them. Case conversion and the hex
// digits are those of both programs (common/text/ascii_case.h, common/text/hex_digits.h).

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace nuvrasm {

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
