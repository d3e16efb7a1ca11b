#pragma once
// The debugger's breakpoints and symbols, opt-in: `nuvradbg [--break LOC]... [--symbols] NAME`.
// They are read only where the command tail begins with "--break " or "--symbols " followed by
// more words; every other tail is the file name as it always was, and what follows the options
// is the name's tail.

#include <string>
#include <string_view>
#include <vector>

namespace nuvradbg {

struct DebuggerOptions {
  std::vector<std::string> breaks;  // LOC as typed: two hex digits or a label
  bool symbols = false;
  std::string nameTail;  // the tail that names the program file
  bool given() const { return symbols || !breaks.empty(); }
};

// `tail` is the command tail without its leading blanks.
DebuggerOptions readDebuggerOptions(std::string_view tail);

}  // namespace nuvradbg
