#pragma once
// Who ends the console line of the INPUT prompt once a port reply has been read: the console
// that echoes the reply, or the session itself where nothing does.

#include <cstdint>

namespace nuvradbg {

// Who ends the line of the INPUT prompt once the reply has been typed.
enum class PromptLineEnd : std::uint8_t {
  ByFrontEnd,  // the front end's console: a terminal's echo of Enter, and the front end itself
               // where no Enter came (the end of the input, a failed read)
  BySession,   // nothing echoes the reply: the session ends the line after every reply, at the
               // end of the input and before a failure at the prompt
};

}  // namespace nuvradbg
