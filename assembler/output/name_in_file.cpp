/*
 * Makes a name fit to stand in an output file by replacing unwanted bytes one for one with "_".
 * The character tests compare ASCII ranges, so the locale has no influence.
 */
#include "assembler/output/name_in_file.h"

namespace nuvrasm {
namespace {

constexpr char kStandIn = '_';

bool isControlCharacter(unsigned char c) { return c < 0x20 || c == 0x7F; }
bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string nameInFile(std::string_view name) {
  std::string text(name);
  for (char& c : text) {
    if (isControlCharacter(static_cast<unsigned char>(c))) c = kStandIn;
  }
  return text;
}

std::string edifIdentifier(std::string_view name) {
  // A bare "&" is no identifier: the empty name gets a character to mark.
  if (name.empty()) return "&_";
  std::string identifier;
  identifier.reserve(name.size() + 1);
  // The first character is kept behind the mark: "8bit-x" becomes "&8bit_x".
  if (!isLetter(static_cast<unsigned char>(name.front()))) identifier.push_back('&');
  // This goes byte by byte, so a letter of two UTF-8 bytes becomes "__".
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    identifier.push_back(isLetter(byte) || isDigit(byte) || c == '_' ? c : kStandIn);
  }
  return identifier;
}

}  // namespace nuvrasm
