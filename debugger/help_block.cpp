/*
 * Sends the fixed key help to the platform one line at a time and changes no machine state.
 */
#include "help_block.h"

#include <string>
#include <string_view>

namespace nuvradbg {
namespace {

// The round brackets matter: they give 73 dashes, while braces would make a string of two
// characters.
const std::string kRule(73, '-');

// The rows between the two rules, in the order printed.
constexpr std::string_view kKeyLines[] = {
    "NUVRA Debugger Key Controls....",
    "",
    "'S' - Single step to next instruction",
    "      (also use to return to single step execution)",
    "'P' - Exectute continuously until next input or output port instruction",
    "      (Each progress 'dot' displayed for 1000 instructions executed).",
    "'I' - Force an interrupt",
    "      (interrupt will only be possible when INTERRUPT_ENABLED active).",
    "'H' - This help information.",
    "'X' - Exit from debugger.",
};

}  // namespace

void printHelpBlock(Platform& platform) {
  platform.writeLine(kRule);
  for (std::string_view line : kKeyLines) platform.writeLine(line);
  platform.writeLine(kRule);
  // Sets the block apart from whatever is printed next.
  platform.writeLine("");
}

}  // namespace nuvradbg
