#pragma once
// Text that reaches a terminal cannot drive it: words of a hand-made .coe file, source lines and
// file names may hold ESC, C1 controls and other bytes that would clear, reset or reprogram the
// user's terminal (an 8-bit terminal takes a lone 9B as CSI). Into a pipe or a file the bytes go
// as they stand, so transcripts stay exact.

#include <string>

namespace nuvra {

// Whether the character set of LC_CTYPE, as the environment sets it, is UTF-8. Only that
// category is taken from the environment (on the first call), so the system's words for a
// failure stay untranslated.
bool characterSetIsUtf8();

// Console text on its way to a terminal, one write after the other. Shown as "?": each control
// byte (00 to 1F other than tab and line feed, and 7F); in UTF-8 each C1 control (U+0080 to
// U+009F) and each byte from 80 up that is not part of a well-formed character, one "?" for each
// such character or stray byte; in any other character set each byte from 80 up. A character
// split between two writes is judged whole: an unfinished one at the end of a text is kept back
// and judged with the next text.
class TerminalText {
 public:
  explicit TerminalText(bool utf8 = characterSetIsUtf8()) : utf8_(utf8) {}

  // Replaces `text` by what may be shown of it (and of what an earlier call kept back).
  void show(std::string& text);

 private:
  bool utf8_;
  std::string keptBack_;  // the first bytes of an unfinished UTF-8 character, at most three
};

// True when the descriptor is a terminal, so that its text goes through TerminalText.
bool isTerminal(int descriptor);

}  // namespace nuvra
