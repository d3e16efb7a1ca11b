#pragma once
// The 63 characters a label or a constant's name may consist of (letters a to z in either
// case, the digits, the underscore), as the assembler checks them and the listing's readers
// find them again.

#include <array>
#include <cstddef>
#include <string_view>

namespace nuvra {

inline constexpr std::string_view kLabelCharacters = "abcdefghijklmnopqrstuvwxyz_ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
inline constexpr auto kIsLabelCharacter = [] {
  std::array<bool, 256> table{};
  for (char c : kLabelCharacters) table[static_cast<unsigned char>(c)] = true;
  return table;
}();
constexpr bool isLabelCharacter(char c) { return kIsLabelCharacter[static_cast<unsigned char>(c)]; }
// The position of the first character that is no label character, or npos.
constexpr std::size_t firstNonLabelCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isLabelCharacter(text[i])) return i;
  }
  return std::string_view::npos;
}

}  // namespace nuvra
