#include "common/console/terminal_text.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <string_view>

namespace nuvra {
namespace {

constexpr char kShownInstead = '?';

constexpr bool isControlByte(unsigned char byte) {
  return (byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F;
}

struct ByteRange {
  unsigned char low = 0;
  unsigned char high = 0;
  constexpr bool holds(unsigned char byte) const { return byte >= low && byte <= high; }
};
constexpr ByteRange kContinuation{0x80, 0xBF};

// What a byte leads in well-formed UTF-8: the length of its character and the range of the
// byte after it (narrower after E0, ED, F0 and F4, which rules out overlong forms, surrogates
// and values beyond U+10FFFF); length 0 for a byte that leads nothing.
struct Lead {
  std::size_t length = 0;
  ByteRange second;
};

constexpr Lead leadOf(unsigned char byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {2, kContinuation};
  if (byte == 0xE0) return {3, {0xA0, 0xBF}};
  if (byte == 0xED) return {3, {0x80, 0x9F}};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, kContinuation};
  if (byte == 0xF0) return {4, {0x90, 0xBF}};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, kContinuation};
  if (byte == 0xF4) return {4, {0x80, 0x8F}};
  return {};
}

// The bytes at the start of `bytes` that belong to the character its first byte leads: all of
// it when it is complete, fewer where a byte breaks it off or the text ends.
std::size_t wellFormedPrefix(std::string_view bytes, const Lead& lead) {
  std::size_t length = 1;
  while (length < lead.length && length < bytes.size()) {
    const ByteRange allowed = length == 1 ? lead.second : kContinuation;
    if (!allowed.holds(static_cast<unsigned char>(bytes[length]))) break;
    ++length;
  }
  return length;
}

// U+0080 to U+009F, C2 80 to C2 9F in UTF-8.
bool isC1Control(std::string_view character) {
  return character.size() == 2 && static_cast<unsigned char>(character[0]) == 0xC2 &&
         static_cast<unsigned char>(character[1]) <= 0x9F;
}

}  // namespace

bool characterSetIsUtf8() {
  static const bool utf8 = [] {
    std::setlocale(LC_CTYPE, "");
    return std::string_view(::nl_langinfo(CODESET)) == "UTF-8";
  }();
  return utf8;
}

void TerminalText::show(std::string& text) {
  const std::string input = keptBack_ + text;
  keptBack_.clear();
  std::string shown;
  shown.reserve(input.size());
  for (std::string_view rest = input; !rest.empty();) {
    const auto byte = static_cast<unsigned char>(rest.front());
    const Lead lead = utf8_ ? leadOf(byte) : Lead{};
    if (byte < 0x80 || lead.length == 0) {
      shown.push_back(byte < 0x80 && !isControlByte(byte) ? rest.front() : kShownInstead);
      rest.remove_prefix(1);
      continue;
    }
    const std::size_t length = wellFormedPrefix(rest, lead);
    if (length < lead.length && length == rest.size()) {
      keptBack_ = rest;  // the rest of the character may come with the next text
      break;
    }
    const std::string_view character = rest.substr(0, length);
    if (length == lead.length && !isC1Control(character)) {
      shown.append(character);
    } else {
      shown.push_back(kShownInstead);  // one for the broken-off start of a character
    }
    rest.remove_prefix(length);
  }
  text = std::move(shown);
}

bool isTerminal(int descriptor) { return ::isatty(descriptor) == 1; }

}  // namespace nuvra
