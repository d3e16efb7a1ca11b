#include "simulator/run/run_end.h"

#include "common/text/hex_digits.h"
#include "simulator/run/exit_status.h"

namespace nuvrasim {
namespace {

std::string hexAddress(int address) { return std::string(nuvra::byteDigitsText(address)); }

std::string reasonText(const RunEnd& end, std::string_view label) {
  const std::string port(end.port.data(), end.port.size());
  switch (end.reason) {
    case StopReason::Break:
      return "break at " + hexAddress(end.nextAddress) + (label.empty() ? "" : " (" + std::string(label) + ")");
    case StopReason::OutputSeen:
      return "output to port " + port;
    case StopReason::StepLimit:
      return "step limit";
    case StopReason::NoValueLeft:
      return "no value left for port " + port;
    case StopReason::Warning:
      return "warning: " + std::string(end.warning);
  }
  return {};
}

}  // namespace

std::string stoppedLine(const RunEnd& end, std::string_view label) {
  const char* const steps = end.steps == 1 ? " step at " : " steps at ";
  return "stopped after " + std::to_string(end.steps) + steps + hexAddress(end.nextAddress) + ": " +
         reasonText(end, label) + "\n";
}

int exitStatusOf(const RunEnd& end, bool stopAsked) {
  switch (end.reason) {
    case StopReason::Break:
    case StopReason::OutputSeen:
      return exit_status::kSuccess;
    case StopReason::StepLimit:
      return stopAsked ? exit_status::kStepLimitFirst : exit_status::kSuccess;
    case StopReason::NoValueLeft:
      return exit_status::kNoValueLeft;
    case StopReason::Warning:
      return exit_status::kStoppedOnWarning;
  }
  return exit_status::kFailure;
}

}  // namespace nuvrasim
