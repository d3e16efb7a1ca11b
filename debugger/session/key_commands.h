#pragma once
// The keys S, P, H, I and X, in either case. In SingleStep mode the debugger waits for one of
// them and ignores every other key silently; in Continuous mode it glances once per step and
// whatever it finds (a command, another key, nothing) is the key of the step.

#include <string>
#include <string_view>

#include "processor/machine_state.h"

namespace nuvradbg {

// None stands for "nothing waiting" and for every key that is not a command.
enum class Key : char { None = 0, S = 'S', P = 'P', I = 'I', X = 'X', H = 'H' };

// The command that a key's text stands for; a key of several bytes is never one.
Key commandOf(std::string_view keyText);

// Carries out P, S, H and I on the state, appending what they print to the console text; X
// and None change nothing here (the session ends after the step of an X).
void actOnKey(Key key, nuvra::MachineState& state, std::string& console);

}  // namespace nuvradbg
