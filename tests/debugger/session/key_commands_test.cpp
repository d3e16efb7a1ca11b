// The five command keys in either case, every other key nothing; what S, P and I do to the
// machine and print.

#include "debugger/session/key_commands.h"

#include <gtest/gtest.h>

#include <string>

namespace nuvradbg {
namespace {

TEST(KeyCommands, FiveLettersInEitherCaseAreCommandsAndNothingElseIs) {
  for (const auto& [text, key] : {std::pair{"s", Key::S}, std::pair{"S", Key::S}, std::pair{"p", Key::P},
                                  std::pair{"i", Key::I}, std::pair{"X", Key::X}, std::pair{"h", Key::H}})
    EXPECT_EQ(commandOf(text), key) << text;
  for (const char* text : {"", "a", "1", " ", "\x1b", "SS", "\x1b[A", "\xc3\xa9"})
    EXPECT_EQ(commandOf(text), Key::None) << text;
}

TEST(KeyCommands, PEntersContinuousModeWithItsBannerAndSLeavesIt) {
  nuvra::MachineState state;
  std::string console;
  actOnKey(Key::P, state, console);
  EXPECT_EQ(state.runMode, nuvra::RunMode::Continuous);
  EXPECT_EQ(console, "\n*** Continuous Execution Mode ****\n\n");
  console.clear();
  actOnKey(Key::S, state, console);
  EXPECT_EQ(state.runMode, nuvra::RunMode::SingleStep);
}

TEST(KeyCommands, IIsTakenOnlyWhileInterruptsAreEnabled) {
  nuvra::MachineState disabled;
  std::string console;
  actOnKey(Key::I, disabled, console);
  EXPECT_NE(console.find("**** Interrupt not possible ****"), std::string::npos) << console;
  EXPECT_EQ(disabled.nextAddress, nuvra::MachineState{}.nextAddress);

  nuvra::MachineState enabled;
  enabled.interruptEnabled = '1';
  console.clear();
  actOnKey(Key::I, enabled, console);
  EXPECT_NE(console.find("**** ACTIVE INTERRUPT  ****"), std::string::npos) << console;
  EXPECT_EQ(enabled.nextAddress, 0xFF);  // the interrupt goes on at FF
  EXPECT_EQ(enabled.interruptEnabled, '0');
}

TEST(KeyCommands, XAndNoneChangeNothing) {
  for (Key key : {Key::X, Key::None}) {
    nuvra::MachineState state;
    std::string console;
    actOnKey(key, state, console);
    EXPECT_EQ(console, "");
    EXPECT_EQ(state.runMode, nuvra::RunMode::SingleStep);
  }
}

}  // namespace
}  // namespace nuvradbg
