#pragma once
// The debugger's only door to the outside world: console output, the keyboard, the typed port
// replies and the .coe file. The session and the machine never touch it; the front end that
// drives a session on it does. Tests use a scripted implementation. Failures are thrown as
// FatalError.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/files/line_reader.h"
#include "debugger/session/key_source.h"
#include "debugger/session/prompt_line_end.h"

namespace nuvradbg {

// The keyboard's glance (pollKey and its hint) comes from KeySource, so a session glances at
// the platform itself.
class Platform : public KeySource {
 public:
  // Console text; lines end in "\n".
  virtual void write(std::string_view text) = 0;
  void writeLine(std::string_view line) {
    write(line);
    write("\n");
  }

  // Writes out all console text written so far. A console that cannot take it throws a
  // FatalError: a run whose last lines are lost is no complete run.
  virtual void flush() {}

  // One diagnostics line on standard error, for editors and build tools; the line feed is added
  // by the platform. The console text written so far goes out before it (a console that cannot
  // take it throws as flush does, once the line is written), so that a log of both streams
  // keeps the order of events. A standard error that cannot be written changes nothing else.
  virtual void writeDiagnostic(std::string_view line) = 0;

  // Waits for the next key (its bytes, letters as typed); nullopt when the input has ended.
  // Everything written before is flushed first.
  virtual std::optional<std::string> waitKey() = 0;
  // Reads one port reply line after the prompt has been written; nullopt when the input has
  // ended. A reply beyond the length bound throws OutOfMemory.
  virtual std::optional<std::string> readReply() = 0;
  // Whether reading a reply leaves the console at the start of a new line (on every way out)
  // or a session must end the prompt line itself.
  virtual PromptLineEnd promptLineEnd() const { return PromptLineEnd::BySession; }

  virtual bool exists(const std::string& name) = 0;
  // Opens the .coe file; a missing file throws FileNotFound, other failures Unexpected.
  virtual std::unique_ptr<nuvra::LineReader> openProgram(const std::string& name) = 0;
};

}  // namespace nuvradbg
