#pragma once
// OUTPUT and INPUT, with a port constant or with the port number held in register Y. Every
// port instruction ends continuous execution. These run at the console's pace, so they live
// out of line.

#include "decoded_word.h"
#include "machine_state.h"
#include "platform.h"

namespace nuvradbg::port {

// Writes the port line with register X's value.
void output(const DecodedWord& decoded, MachineState& state, Platform& platform, ByteText port);

// Writes the headline and port line, asks until a valid two-digit reply comes, stores it in
// register X. The end of input at the prompt throws Unexpected 62.
void input(const DecodedWord& decoded, MachineState& state, Platform& platform, ByteText port);

}  // namespace nuvradbg::port
