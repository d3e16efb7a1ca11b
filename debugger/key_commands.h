#pragma once
// The keys S, P, H, I and X, in either case. In SingleStep mode the debugger waits for one of
// them and ignores every other key silently; in Continuous mode it glances once per step and
// whatever it finds (a command, another key, nothing) is the key of the step.

#include <string_view>

#include "machine_state.h"
#include "platform.h"

namespace nuvradbg {

// None stands for "nothing waiting" and for every key that is not a command.
enum class Key : char { None = 0, S = 'S', P = 'P', I = 'I', X = 'X', H = 'H' };

// The command that a key's text stands for; a key of several bytes is never one.
Key commandOf(std::string_view keyText);

// Waits until a command key comes. The end of input acts as X.
Key awaitCommand(Platform& platform);

// Takes the key that is waiting, if any, without waiting.
Key pollCommand(Platform& platform);

// One glance per continuous step: without a waiting key this costs one inline test.
inline Key glanceCommand(Platform& platform) {
  if (!platform.keyMayBeWaiting()) [[likely]]
    return Key::None;
  return pollCommand(platform);
}

// Carries out P, S, H and I; X and None change nothing here (the loop ends after X).
void actOnKey(Key key, MachineState& state, Platform& platform);

}  // namespace nuvradbg
