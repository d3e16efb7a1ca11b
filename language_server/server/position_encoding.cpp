#include "language_server/server/position_encoding.h"

namespace nuvrals {
namespace {

struct Character {
  std::size_t bytes;  // taken from the text
  std::size_t units;  // in UTF-16
};

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The well-formed UTF-8 character at the start of the text, or its first byte alone.
Character characterAt(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  if (length == 1 || text.size() < length) return {1, 1};
  for (std::size_t i = 1; i < length; ++i) {
    if (!isContinuation(static_cast<unsigned char>(text[i]))) return {1, 1};
  }
  const auto second = static_cast<unsigned char>(text[1]);
  // Overlong forms, surrogates and values past U+10FFFF are no characters.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
      (lead == 0xF4 && second > 0x8F)) {
    return {1, 1};
  }
  return {length, length == 4 ? std::size_t{2} : std::size_t{1}};
}

}  // namespace

std::size_t unitsOf(std::string_view text, PositionEncoding encoding) {
  if (encoding == PositionEncoding::Utf8) return text.size();
  std::size_t units = 0;
  while (!text.empty()) {
    const Character character = characterAt(text);
    units += character.units;
    text.remove_prefix(character.bytes);
  }
  return units;
}

std::size_t byteAfterUnits(std::string_view line, std::size_t units, PositionEncoding encoding) {
  if (encoding == PositionEncoding::Utf8) return units < line.size() ? units : line.size();
  std::size_t byte = 0;
  while (byte < line.size()) {
    const Character character = characterAt(line.substr(byte));
    if (units < character.units) break;
    units -= character.units;
    byte += character.bytes;
  }
  return byte;
}

}  // namespace nuvrals
