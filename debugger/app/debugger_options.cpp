/*
 * Peels options off the front of the tail, in any order and number, until the rest starts with
 * neither; that rest is the name.
 */
#include "debugger/app/debugger_options.h"

namespace nuvradbg {
namespace {

constexpr std::string_view kBreak = "--break ";
constexpr std::string_view kSymbols = "--symbols ";

bool opensWithOption(std::string_view tail) {
  for (const std::string_view option : {kBreak, kSymbols})
    if (tail.starts_with(option) && tail.size() > option.size()) return true;
  return false;
}

}  // namespace

DebuggerOptions readDebuggerOptions(std::string_view tail) {
  DebuggerOptions options;
  if (!opensWithOption(tail)) {
    options.nameTail = tail;
    return options;
  }
  for (;;) {
    if (tail.starts_with(kSymbols)) {
      options.symbols = true;
      tail.remove_prefix(kSymbols.size());
    } else if (tail.starts_with(kBreak)) {
      tail.remove_prefix(kBreak.size());
      // For "1F --symbols demo" the blank is at 2: "1F" is stored and "--symbols demo" remains.
      // Without a blank the place takes the whole rest and the name stays empty.
      const std::size_t blank = tail.find(' ');
      options.breaks.emplace_back(tail.substr(0, blank));
      tail.remove_prefix(blank == std::string_view::npos ? tail.size() : blank + 1);
    } else {
      break;
    }
  }
  options.nameTail = tail;
  return options;
}

}  // namespace nuvradbg
