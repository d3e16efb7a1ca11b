#include "common/console/terminal_text.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "common/failure/diagnostic_line.h"

namespace nuvra {
namespace {

std::string shown(std::string text, bool utf8 = true) {
  TerminalText filter(utf8);
  filter.show(text);
  return text;
}

TEST(TerminalText, ControlBytesButTabAndLineFeedBecomeQuestionMarks) {
  using namespace std::string_literals;
  for (const bool utf8 : {true, false}) {
    EXPECT_EQ(shown("\x00\x01\x07\x08"s, utf8), "????");
    EXPECT_EQ(shown("a\tb\nc", utf8), "a\tb\nc");
    EXPECT_EQ(shown("\x0b\x0c\r\x0e\x1a\x1b[2J\x1f", utf8), "??????[2J?");
    EXPECT_EQ(shown("\x7f", utf8), "?");
    EXPECT_EQ(shown(" ~ 0123 ADDRESS = 00", utf8), " ~ 0123 ADDRESS = 00");
    EXPECT_EQ(shown("", utf8), "");
  }
}

TEST(TerminalText, InUtf8WellFormedCharactersPassAndEachC1ControlOrStrayByteIsOneQuestionMark) {
  const struct {
    const char* what;
    std::string text;
    std::string shown;
  } cases[] = {
      {"two, three and four bytes", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80.",
       "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80."},
      {"the last character of each length", "\xdf\xbf\xef\xbf\xbf\xf4\x8f\xbf\xbf",
       "\xdf\xbf\xef\xbf\xbf\xf4\x8f\xbf\xbf"},
      {"U+00A0, the first after the C1 controls", "\xc2\xa0", "\xc2\xa0"},
      {"C1 controls CSI, NEL and APC",
       "\xc2\x9b"
       "2J\xc2\x85\xc2\x9f",
       "?2J??"},
      {"a lone CSI, as an 8-bit terminal takes it",
       "\x9b"
       "2J ",
       "?2J "},
      {"stray continuation bytes",
       "a\x80\xbf"
       "b",
       "a??b"},
      {"bytes that lead nothing", "\xc0\xc1\xf5\xff", "????"},
      {"an overlong form", "\xc0\xaf", "??"},
      {"an overlong form of three bytes", "\xe0\x80\xaf", "???"},
      {"a surrogate", "\xed\xa0\x80", "???"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", "????"},
      {"a character broken off by a letter",
       "\xe2\x82"
       "A",
       "?A"},
      {"a character broken off by a new lead byte", "\xe2\xc3\xa9", "?\xc3\xa9"},
      {"a character broken off by a control byte", "\xf0\x9f\x98\x1b", "??"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(c.text), c.shown) << c.what;
}

TEST(TerminalText, InAnyOtherCharacterSetEveryByteFrom80UpIsAQuestionMark) {
  EXPECT_EQ(shown("caf\xc3\xa9 \x9b"
                  "2J \xff",
                  false),
            "caf?? ?2J ?");
}

TEST(TerminalText, ACharacterSplitBetweenTwoWritesIsJudgedWhole) {
  TerminalText filter(true);
  std::string first = "caf\xc3";
  filter.show(first);
  EXPECT_EQ(first, "caf");
  std::string second = "\xa9!";
  filter.show(second);
  EXPECT_EQ(second, "\xc3\xa9!");
  // A C1 control split so is still one.
  std::string lead = "\xc2";
  filter.show(lead);
  std::string csi =
      "\x9b"
      "2J";
  filter.show(csi);
  EXPECT_EQ(lead + csi, "?2J");
  // Four bytes over three writes; then a start that the next write breaks off.
  std::string parts[] = {"\xf0\x9f", "\x98", "\x80\xe2\x82", "x"};
  std::string all;
  for (std::string& part : parts) {
    filter.show(part);
    all += part;
  }
  EXPECT_EQ(all, "\xf0\x9f\x98\x80?x");
}

// The master and slave of a fresh pseudo-terminal.
struct Pty {
  Pty() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~Pty() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
  std::string readMaster() const {
    std::string text;
    char buffer[256];
    pollfd entry{master, POLLIN, 0};
    while (::poll(&entry, 1, 100) > 0) {
      const ssize_t got = ::read(master, buffer, sizeof buffer);
      if (got <= 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
  }
  int master = -1;
  int slave = -1;
};

TEST(TerminalText, OnlyATerminalIsATerminal) {
  Pty pty;
  ASSERT_GE(pty.slave, 0);
  EXPECT_TRUE(isTerminal(pty.slave));
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  EXPECT_FALSE(isTerminal(ends[1]));
  ::close(ends[0]);
  ::close(ends[1]);
}

TEST(TerminalText, ADiagnosticsLineOnATerminalCannotDriveIt) {
  Pty pty;
  ASSERT_GE(pty.slave, 0);
  writeDiagnosticLine(pty.slave,
                      "x\x1b[2J\x9b"
                      "2J.nvx:1: error:\tbell \a");
  // The terminal itself ends the line with CR LF.
  EXPECT_EQ(pty.readMaster(), "x?[2J?2J.nvx:1: error:?bell ?\r\n");
}

}  // namespace
}  // namespace nuvra
