#pragma once
// The debugger's command line: `nuvradbg [--break LOC]... [--symbols] [--] NAME`, read by the
// option rules both programs share (common/text/command_options.h). Without options the
// remaining arguments are the file name as they always were.

#include <optional>
#include <string>
#include <vector>

#include "common/text/command_options.h"

namespace nuvradbg {

struct Options {
  nuvra::CommandOptions::Answer answer = nuvra::CommandOptions::Answer::None;  // --help, --version
  std::optional<std::string> refused;  // an unknown option, or --break without its value
  std::vector<std::string> breaks;     // LOC as typed: two hex digits or a label
  bool symbols = false;
  std::string nameTail;  // the tail that names the program file
  bool given() const { return symbols || !breaks.empty(); }
};

// `arguments` are the words after the program name.
Options readOptions(const std::vector<std::string>& arguments);

}  // namespace nuvradbg
