#include "common/console/terminal_text.h"

#include <unistd.h>

namespace nuvra {
namespace {

constexpr bool isControlByte(unsigned char byte) {
  return (byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F;
}

}  // namespace

void replaceControlBytes(std::span<char> text) {
  for (char& c : text) {
    if (isControlByte(static_cast<unsigned char>(c))) c = '?';
  }
}

bool isTerminal(int descriptor) { return ::isatty(descriptor) == 1; }

}  // namespace nuvra
