/*
 * Builds the key help as one string on first use and hands out the same string after that.
 */
#include "debugger/session/help_block.h"

#include <string_view>

namespace nuvradbg {
namespace {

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

std::string makeHelpBlock() {
  // Both rules share this string. The first rule, ten key lines, the second rule and the empty
  // line after it make the thirteen lines.
  const std::string rule(73, '-');
  std::string text = rule + '\n';
  for (std::string_view line : kKeyLines) {
    text += line;
    text += '\n';
  }
  text += rule + "\n\n";
  return text;
}

}  // namespace

const std::string& helpBlock() {
  // Initialised once, even with several threads calling; the returned reference stays good until
  // static objects are destroyed at exit.
  static const std::string kText = makeHelpBlock();
  return kText;
}

}  // namespace nuvradbg
