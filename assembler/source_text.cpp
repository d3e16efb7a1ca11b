/*
 * Changes letter case and formats numbers for the assembler's text. Case conversion compares
 * against the plain letter ranges, so no locale affects it and other bytes pass through unchanged.
 */
#include "source_text.h"

#include <array>

namespace nuvrasm {

std::string lowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

std::string upperCased(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = upperCase(c);
  return result;
}

std::string twoHexDigits(int value) {
  return {kHexDigits[static_cast<std::size_t>(value / 16 % 16)], kHexDigits[static_cast<std::size_t>(value % 16)]};
}

// The value indexes the table directly, so it must be 0 to 255: 47 starts at character 94 and
// gives "2F".
std::string_view twoHexDigitsText(int value) {
  static constexpr auto kTexts = [] {
    std::array<char, 512> texts{};
    for (std::size_t i = 0; i < 256; ++i) {
      texts[2 * i] = kHexDigits[i / 16];
      texts[2 * i + 1] = kHexDigits[i % 16];
    }
    return texts;
  }();
  return {kTexts.data() + 2 * static_cast<std::size_t>(value), 2};
}

std::string numberAsPrinted(std::size_t value) {
  std::string text(1, ' ');
  text.append(std::to_string(value));
  text.push_back(' ');
  return text;
}

}  // namespace nuvrasm
