#include "source_text.h"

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
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

std::string lowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

bool isHexDigit(char c) { return kHexDigits.find(c) != std::string_view::npos; }

int hexDigitValue(char c) { return static_cast<int>(kHexDigits.find(c)); }

std::string twoHexDigits(int value) {
  return {kHexDigits[static_cast<std::size_t>(value / 16 % 16)], kHexDigits[static_cast<std::size_t>(value % 16)]};
}

std::string numberAsPrinted(std::size_t value) {
  std::string text(1, ' ');
  text.append(std::to_string(value));
  text.push_back(' ');
  return text;
}

bool isLabelCharacter(char c) { return kLabelCharacters.find(c) != std::string_view::npos; }

std::size_t firstNonLabelCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isLabelCharacter(text[i])) return i;
  }
  return std::string_view::npos;
}

}  // namespace nuvrasm
