#include "debugger/session/key_commands.h"

#include "common/text/ascii_case.h"
#include "debugger/session/help_block.h"
#include "processor/interrupt_group.h"

namespace nuvradbg {
namespace {

constexpr std::string_view kContinuousBanner = "\n*** Continuous Execution Mode ****\n\n";
constexpr std::string_view kInterruptNotPossible = "**** Interrupt not possible ****";
constexpr std::string_view kInterruptActive = "**** ACTIVE INTERRUPT  ****";

}  // namespace

Key commandOf(std::string_view keyText) {
  if (keyText.size() != 1) return Key::None;
  const char c = nuvra::upperCase(keyText.front());
  switch (c) {
    case 'S':
    case 'P':
    case 'I':
    case 'X':
    case 'H':
      // The cast relies on each enumerator having its upper-case letter as value: "p" becomes 'P'
      // and so Key::P. A new command needs a case here as well as an enumerator.
      return static_cast<Key>(c);
    default:
      return Key::None;
  }
}

void actOnKey(Key key, nuvra::MachineState& state, std::string& console) {
  switch (key) {
    case Key::P:
      state.runMode = nuvra::RunMode::Continuous;
      state.dotCount = 0;
      console += kContinuousBanner;
      return;
    case Key::S:
      state.runMode = nuvra::RunMode::SingleStep;
      return;
    case Key::H:
      console += "\n\n";
      console += helpBlock();
      state.runMode = nuvra::RunMode::SingleStep;
      return;
    case Key::I:
      console += "\n\n";
      console += nuvra::forceInterrupt(state) ? kInterruptActive : kInterruptNotPossible;
      console += '\n';
      return;
    case Key::X:
    case Key::None:
      return;
  }
}

}  // namespace nuvradbg
