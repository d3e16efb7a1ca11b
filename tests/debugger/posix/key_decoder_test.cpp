#include "debugger/posix/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace nuvradbg {
namespace {

struct KeyCase {
  const char* what;
  std::string bytes;
  std::size_t length;  // of the first key
  bool complete;
};

TEST(KeyDecoder, FirstKeyOfTheBytes) {
  const KeyCase cases[] = {
      {"a letter", "SX", 1, true},
      {"Enter", "\r\n", 1, true},
      {"Ctrl-D", "\x04X", 1, true},
      {"arrow up", "\x1b[AX", 3, true},
      {"Ctrl-arrow", "\x1b[1;5CX", 6, true},
      {"F1 from the keypad set", "\x1bOPX", 3, true},
      {"F5 ends in a tilde", "\x1b[15~S", 5, true},
      {"lower-case final byte", "\x1b[2pS", 4, true},
      {"ESC and one byte (Alt-S)", "\x1bSX", 2, true},
      {"ESC ESC", "\x1b\x1b[A", 2, true},
      {"two-byte UTF-8", "\xc3\xa9X", 2, true},
      {"three-byte UTF-8", "\xe2\x82\xacX", 3, true},
      {"four-byte UTF-8", "\xf0\x9f\x98\x80X", 4, true},
      {"C0 takes at most one continuation", "\xc0\x80\x80", 2, true},
      {"lead byte without continuation", "\xc3X", 1, true},
      {"F0 stops at a non-continuation",
       "\xf0\x9f"
       "X",
       2, true},
      {"F8 is a byte of its own", "\xf8\x80", 1, true},
      {"a stray continuation byte", "\x80\x80", 1, true},
      {"DEL",
       "\x7f"
       "X",
       1, true},
      {"ESC alone so far", "\x1b", 1, false},
      {"ESC [ with no final byte yet", "\x1b[12;", 5, false},
      {"ESC O alone so far", "\x1bO", 2, false},
      {"UTF-8 cut short", "\xe2\x82", 2, false},
      {"nothing", "", 0, false},
  };
  for (const auto& c : cases) {
    const KeyScan scan = scanKey(c.bytes);
    EXPECT_EQ(scan.length, c.length) << c.what;
    EXPECT_EQ(scan.complete, c.complete) << c.what;
  }
}

// No byte inside a key sequence is ever one of the command letters on its own.
TEST(KeyDecoder, CommandLettersInsideSequencesStayInside) {
  for (const std::string bytes : {"\x1bOP", "\x1bOS", "\x1b[1;2P", "\x1bx", "\x1b[H", "\x1bOI"}) {
    EXPECT_EQ(scanKey(bytes).length, bytes.size()) << bytes.substr(1);
  }
}

}  // namespace
}  // namespace nuvradbg
