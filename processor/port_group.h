#pragma once
// OUTPUT and INPUT, with a port constant or with the port number held in register Y. The
// machine has no peripherals: a port operation is handed to the caller, which shows the value
// written and supplies the value read. Every port instruction ends continuous execution.

#include <cstdint>

#include "processor/decoded_word.h"
#include "processor/digit_lookup.h"
#include "processor/machine_state.h"

namespace nuvra {

// What a step hands its caller besides its effect on the state.
struct PortOperation {
  enum class Kind : std::uint8_t {
    None,    // no port instruction: the step is done
    Output,  // `value` was written to `port`: the step is done
    Input,   // a value is needed from `port`: the step ends with completeInput
  };
  Kind kind = Kind::None;
  ByteText port{'0', '0'};   // PORT_ID: the word's last two characters, or register Y's value
  ByteText value{'0', '0'};  // OUTPUT: the value of register X
  std::uint8_t reg = 0;      // the register X of the instruction
};

namespace port {

inline PortOperation output(const DecodedWord& decoded, MachineState& state, ByteText port, int following) {
  state.nextAddress = following;
  state.runMode = RunMode::SingleStep;
  return {PortOperation::Kind::Output, port, state.registers[decoded.x], decoded.x};
}

// Nothing changes until the value comes.
inline PortOperation input(const DecodedWord& decoded, ByteText port) {
  return {PortOperation::Kind::Input, port, {'0', '0'}, decoded.x};
}

}  // namespace port

// The value read by the INPUT that a step handed out (two hex digits, as the caller accepted
// them): stored in register X, and the instruction ends.
inline void completeInput(const PortOperation& input, ByteText value, MachineState& state) {
  state.registers[input.reg] = value;
  state.nextAddress = followingAddress(state);
  state.runMode = RunMode::SingleStep;
}

}  // namespace nuvra
