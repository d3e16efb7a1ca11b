#include "source_text.h"

#include <array>

namespace nuvrasm {
namespace {

constexpr std::string_view kLabelCharacters = "abcdefghijklmnopqrstuvwxyz_ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

}  // namespace

bool isWhiteSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view trimStart(std::string_view text) {
  while (!text.empty() && isWhiteSpace(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view trimBoth(std::string_view text) {
  text = trimStart(text);
  while (!text.empty() && isWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = upperCase(c);
  return result;
}

std::string lowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

// Position of every character in kHexDigits, -1 for the others.
constexpr auto kHexDigitValues = [] {
  std::array<signed char, 256> values{};
  values.fill(-1);
  for (std::size_t i = 0; i < kHexDigits.size(); ++i)
    values[static_cast<unsigned char>(kHexDigits[i])] = static_cast<signed char>(i);
  return values;
}();

bool isHexDigit(char c) { return kHexDigitValues[static_cast<unsigned char>(c)] >= 0; }

int hexDigitValue(char c) { return kHexDigitValues[static_cast<unsigned char>(c)]; }

std::string twoHexDigits(int value) {
  return {kHexDigits[static_cast<std::size_t>(value / 16 % 16)], kHexDigits[static_cast<std::size_t>(value % 16)]};
}

std::string numberAsPrinted(std::size_t value) {
  std::string text(1, ' ');
  text.append(std::to_string(value));
  text.push_back(' ');
  return text;
}

constexpr auto kIsLabelCharacter = [] {
  std::array<bool, 256> table{};
  for (char c : kLabelCharacters) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

bool isLabelCharacter(char c) { return kIsLabelCharacter[static_cast<unsigned char>(c)]; }

std::size_t firstNonLabelCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isLabelCharacter(text[i])) return i;
  }
  return std::string_view::npos;
}

}  // namespace nuvrasm
