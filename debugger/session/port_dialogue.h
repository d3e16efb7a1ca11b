#pragma once
// The console side of the port instructions: the line of an OUTPUT; for an INPUT the headline,
// the port line and the prompt, then the checking of each typed reply until one is accepted.
// Text is appended to the console text of the caller. Whoever reads the reply ends the prompt
// line before the reply is taken here.

#include <optional>
#include <string>
#include <string_view>

#include "debugger/session/fatal_error.h"
#include "processor/machine_state.h"
#include "processor/port_group.h"

namespace nuvradbg {

// Two empty lines and "** PORT OPERATION **     PORT_ID=pp   OUTPUT=vv".
void writeOutputLine(const nuvra::PortOperation& output, std::string& console);

// The headline (the step display's third line), with a source row under it (--symbols), the
// port line and the first prompt, which stays open for the reply.
void writeInputRequest(const nuvra::MachineState& state, const nuvra::PortOperation& input, std::string& console,
                       const std::string* sourceRow = nullptr);

// One typed line at the prompt: the accepted value, upper-cased; nullopt once the line's
// complaint and the prompt again are written.
std::optional<nuvra::ByteText> takeReply(std::string_view line, std::string& console);

// The failure of a run whose input ended at the prompt (Unexpected 62).
FatalError inputEndedAtPrompt();
// A failure met while the reply was read, named as the reply's (a line beyond the bound).
FatalError failureAtPrompt(FatalError failure);

}  // namespace nuvradbg
