#include "adapter/app/driver.h"

#include <string_view>

#include "adapter/app/message_pump.h"
#include "adapter/dap/debug_adapter.h"
#include "common/console/console_write.h"
#include "common/failure/diagnostic_line.h"
#include "protocol/posix/descriptor_stream.h"

namespace nuvradap {
namespace {

constexpr std::string_view kVersionLine = "NUVRADAP - Debug adapter for the NUVRA processor - version 1.00\n";

constexpr std::string_view kHelpText =
    "Usage: nuvradap [OPTION]\n"
    "Debug a NUVRA program from an editor: speaks the Debug Adapter Protocol on\n"
    "standard input and output. The editor launches a source (.nvx), assembled in\n"
    "memory and debugged by its lines, or a ROM image (.coe), debugged by addresses.\n"
    "\n"
    "Launch arguments:\n"
    "  program       the .nvx or .coe file\n"
    "  inputs        values for INPUT by port: { \"01\": [\"2A\", \"3B\"] }\n"
    "  interrupts    step numbers after which an interrupt is forced: [ 100 ]\n"
    "  stopOnEntry   stop before the first instruction\n"
    "\n"
    "      --help     print this text and exit\n"
    "      --version  print the version line and exit\n"
    "\n"
    "Exit status: 0 the client disconnected or its input ended; 1 the client could\n"
    "not be written to; 2 usage.\n"
    "\n"
    "Everything in full: man nuvradap\n";

int usage(int err, const std::string& argument) {
  const bool option = !argument.empty() && argument[0] == '-';
  nuvra::writeDiagnosticLine(
      err, std::string("nuvradap: ") + (option ? "unknown option '" : "unexpected argument '") + argument + "'");
  nuvra::writeDiagnosticLine(err, "Try 'nuvradap --help' for more information.");
  return exit_status::kUsage;
}

}  // namespace

int runAdapter(const std::vector<std::string>& arguments, int in, int out, int err) {
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "--help")
      return nuvra::writeWhole(out, kHelpText) ? exit_status::kSuccess : exit_status::kClientGone;
    if (arguments[i] == "--version")
      return nuvra::writeWhole(out, kVersionLine) ? exit_status::kSuccess : exit_status::kClientGone;
  }
  if (arguments.size() > 1) return usage(err, arguments[1]);

  nuvra::protocol::DescriptorSink sink(out);
  DebugAdapter adapter(sink);
  MessagePump pump(in);
  for (;;) {
    const std::optional<nuvra::protocol::IncomingMessage> message = pump.take(!adapter.running());
    if (!message) {
      adapter.runSlice();
    } else if (message->kind == nuvra::protocol::IncomingMessage::Kind::End) {
      return exit_status::kSuccess;
    } else {
      adapter.receive(*message);
    }
    if (adapter.finished()) return adapter.clientGone() ? exit_status::kClientGone : exit_status::kSuccess;
  }
}

}  // namespace nuvradap
