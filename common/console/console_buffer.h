#pragma once
// Console text kept in memory and written out in large pieces, the same for both programs: a
// run prints many short lines, and one write per line would cost more than the work. Text is
// written out before it would take the buffer past its capacity (a longer text grows it) and
// whenever the owner flushes; on a terminal, what could drive it is shown as "?" (terminal_text.h);
// every write goes through writeWhole, so a busy console is waited for.
//
// What a failed write means is the owner's to decide: the assembler gives the console up and
// goes on with its files, the debugger ends the run. So the buffer only tells: flush and
// append return false, with errno set, when the descriptor refused the text, which is then
// dropped.
//
//   nuvra::ConsoleBuffer console(STDOUT_FILENO, 8 * 1024);
//   if (!console.appendLine("PASS 1 - ...")) giveUp(errno);
//   ...
//   if (!console.flush()) giveUp(errno);

#include <cstddef>
#include <string>
#include <string_view>

#include "common/console/terminal_text.h"

namespace nuvra {

class ConsoleBuffer {
 public:
  // Whether the descriptor is a terminal is asked once, here; the capacity is taken at once.
  ConsoleBuffer(int descriptor, std::size_t capacity);
  ConsoleBuffer(const ConsoleBuffer&) = delete;
  ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

  // Keeps the text, writing out what is kept first when both would not fit. The text is kept
  // even when that write fails (false), so that a later flush may try it again.
  bool append(std::string_view text) {
    if (text_.size() + text.size() > capacity_) return appendAfterWriteOut(text, "");
    text_.append(text);
    return true;
  }
  // The same for a line and its line feed.
  bool appendLine(std::string_view line) {
    if (text_.size() + line.size() + 1 > capacity_) return appendAfterWriteOut(line, "\n");
    text_.append(line).push_back('\n');
    return true;
  }

  // Writes out what is kept and empties the buffer; true when nothing was kept.
  bool flush();
  // Drops what is kept, unwritten.
  void discard() { text_.clear(); }

  bool empty() const { return text_.empty(); }

 private:
  bool appendAfterWriteOut(std::string_view text, std::string_view end);

  int descriptor_;
  std::size_t capacity_;
  bool isTerminal_;
  TerminalText terminalText_;  // only used where the descriptor is a terminal
  std::string text_;
};

}  // namespace nuvra
