#include "language_server/app/command_line.h"

namespace nuvrals {
namespace {

constexpr std::string_view kHelp =
    "Usage: nuvrals [--stdio]\n"
    "       nuvrals --help | --version\n"
    "\n"
    "Language server for NVX sources of the NUVRA processor: speaks the language\n"
    "server protocol on standard input and output, for an editor to start. Errors\n"
    "as you type, hover, definitions and references, rename, symbols, completion,\n"
    "semantic tokens and formatting, all from the assembler's own passes.\n"
    "\n"
    "  --stdio    the channel is standard input and output (the only one)\n"
    "  --help     print this text and exit\n"
    "  --version  print the version line and exit\n"
    "\n"
    "Editor setup: man nuvrals\n";
constexpr std::string_view kVersion = "nuvrals 1.00\n";

}  // namespace

CommandLine readCommandLine(const std::vector<std::string>& arguments) {
  if (arguments.size() == 1 && arguments[0] == "--help") return {CommandLine::Action::Help, std::string(kHelp)};
  if (arguments.size() == 1 && arguments[0] == "--version")
    return {CommandLine::Action::Version, std::string(kVersion)};
  for (const std::string& word : arguments) {
    if (word != "--stdio") {
      return {CommandLine::Action::Usage,
              "nuvrals: unknown argument '" + word + "'\nUsage: nuvrals [--stdio] | --help | --version\n"};
    }
  }
  return {};
}

}  // namespace nuvrals
