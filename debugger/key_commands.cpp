/*
 * Turns key text into commands and applies them to the machine state. Waiting and polling share
 * commandOf, so both accept the same keys.
 */
#include "key_commands.h"

#include "help_block.h"
#include "instruction_set.h"

namespace nuvradbg {

Key commandOf(std::string_view keyText) {
  // Empty text is refused here too, so front() has a character to read.
  if (keyText.size() != 1) return Key::None;
  char c = keyText.front();
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  switch (c) {
    case 'S':
    case 'P':
    case 'I':
    case 'X':
    case 'H':
      // The cast works because each Key value is its letter's character code.
      return static_cast<Key>(c);
    default:
      return Key::None;
  }
}

Key awaitCommand(Platform& platform) {
  for (;;) {
    const auto key = platform.waitKey();
    // Without this exit, ended input could keep the loop turning for ever.
    if (!key) return Key::X;
    if (const Key command = commandOf(*key); command != Key::None) return command;
  }
}

Key pollCommand(Platform& platform) {
  const auto key = platform.pollKey();
  return key ? commandOf(*key) : Key::None;
}

void actOnKey(Key key, MachineState& state, Platform& platform) {
  switch (key) {
    case Key::P:
      state.runMode = RunMode::Continuous;
      // Each continuous run counts its dots from zero.
      state.dotCount = 0;
      platform.write("\n*** Continuous Execution Mode ****\n\n");
      return;
    case Key::S:
      state.runMode = RunMode::SingleStep;
      return;
    case Key::H:
      platform.write("\n\n");
      printHelpBlock(platform);
      state.runMode = RunMode::SingleStep;
      return;
    case Key::I:
      forceInterrupt(state, platform);
      state.runMode = RunMode::SingleStep;
      return;
    case Key::X:
    case Key::None:
      return;
  }
}

}  // namespace nuvradbg
