// nuvrals: the language server on standard input and output.

#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "common/console/console_write.h"
#include "common/failure/diagnostic_line.h"
#include "language_server/app/command_line.h"
#include "language_server/server/language_server.h"
#include "protocol/posix/descriptor_stream.h"

int main(int argc, char** argv) {
  nuvra::keepStandardErrorOpen();
  // A client that closes its end makes writes fail with EPIPE; the end of its input then ends us.
  std::signal(SIGPIPE, SIG_IGN);
  const nuvrals::CommandLine line = nuvrals::readCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case nuvrals::CommandLine::Action::Help:
    case nuvrals::CommandLine::Action::Version:
      return nuvra::writeWhole(STDOUT_FILENO, line.text) ? nuvrals::exit_status::kShutDown
                                                         : nuvrals::exit_status::kEnded;
    case nuvrals::CommandLine::Action::Usage:
      nuvra::writeWhole(STDERR_FILENO, line.text);
      return nuvrals::exit_status::kUsage;
    case nuvrals::CommandLine::Action::Serve:
      break;
  }
  nuvra::protocol::DescriptorSource input(STDIN_FILENO);
  nuvra::protocol::DescriptorSink output(STDOUT_FILENO);
  return nuvrals::serve(input, output, [](std::string_view text) {
    nuvra::writeDiagnosticLine(STDERR_FILENO, "nuvrals: " + std::string(text));
  });
}
