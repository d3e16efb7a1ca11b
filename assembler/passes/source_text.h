#pragma once
// Small text rules of the source shared by the passes: its white space trimmed and numbers as
// the console prints them. White space, the label characters, case conversion and the hex
// digits are those of every program (common/text/).

#include <cstddef>
#include <string>
#include <string_view>

#include "common/text/blank_or_tab.h"
#include "common/text/label_characters.h"

namespace nuvrasm {

using nuvra::firstNonLabelCharacter;
using nuvra::isLabelCharacter;

inline std::string_view trimStart(std::string_view text) {
  const char* first = text.data();
  const char* const end = first + text.size();
  while (first != end && nuvra::isBlankOrTab(*first)) ++first;
  return {first, static_cast<std::size_t>(end - first)};
}
inline std::string_view trimBoth(std::string_view text) {
  text = trimStart(text);
  while (!text.empty() && nuvra::isBlankOrTab(text.back())) text.remove_suffix(1);
  return text;
}

// A number as the console prints it: a blank, the decimal digits, a blank.
std::string numberAsPrinted(std::size_t value);

}  // namespace nuvrasm
