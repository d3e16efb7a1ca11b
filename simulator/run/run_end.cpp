#include "simulator/run/run_end.h"

#include <cstdio>
#include <cstdlib>

#include "common/text/hex_digits.h"
#include "simulator/run/exit_status.h"

namespace nuvrasim {
namespace {

std::string reasonText(const RunEnd& end, std::string_view label) {
  const std::string port(end.port.data(), end.port.size());
  switch (end.reason) {
    case StopReason::Break:
      return "break at " + std::string(nuvra::byteDigitsText(end.nextAddress)) +
             (label.empty() ? "" : " (" + std::string(label) + ")");
    case StopReason::OutputSeen:
      return "output to port " + port;
    case StopReason::StepLimit:
      return "step limit";
    case StopReason::NoValueLeft:
      return "no value left for port " + port;
    case StopReason::Warning:
      return "warning: " + std::string(end.warning);
    case StopReason::Failed:
      break;
  }
  return {};
}

}  // namespace

std::string stoppedLine(const RunEnd& end, std::string_view label) {
  const char* const steps = end.steps == 1 ? " step at " : " steps at ";
  return "stopped after " + std::to_string(end.steps) + steps + std::string(nuvra::byteDigitsText(end.nextAddress)) +
         ": " + reasonText(end, label) + "\n";
}

int exitStatusOf(const RunEnd& end, bool stopAsked, bool expectationFailed) {
  const int success = expectationFailed ? exit_status::kExpectationFailed : exit_status::kSuccess;
  switch (end.reason) {
    case StopReason::Break:
    case StopReason::OutputSeen:
      return success;
    case StopReason::StepLimit:
      return stopAsked ? exit_status::kStepLimitFirst : success;
    case StopReason::NoValueLeft:
      return exit_status::kNoValueLeft;
    case StopReason::Warning:
      return exit_status::kStoppedOnWarning;
    case StopReason::Failed:
      break;
  }
  return exit_status::kFailure;
}

std::string durationText(long double seconds) {
  // The four digits and the power of ten of the first, as printf rounds them.
  char scientific[64];
  std::snprintf(scientific, sizeof scientific, "%.3Le", seconds);
  const std::string_view text(scientific);
  const std::string digits = std::string(1, text[0]) + std::string(text.substr(2, 3));
  const int exponent = std::atoi(scientific + text.find('e') + 1);
  struct Unit {
    int exponent;
    std::string_view name;
  };
  constexpr Unit kUnits[] = {{0, "s"}, {-3, "ms"}, {-6, "us"}, {-9, "ns"}};
  const Unit* unit = &kUnits[3];
  for (const Unit& candidate : kUnits) {
    if (exponent >= candidate.exponent) {
      unit = &candidate;
      break;
    }
  }
  // The point stands after this many of the digits; beyond the fourth, zeros fill the places.
  const int point = exponent - unit->exponent + 1;
  std::string shown;
  if (point <= 0) {
    shown = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (point >= 4) {
    shown = digits + std::string(static_cast<std::size_t>(point - 4), '0');
  } else {
    shown = digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
  }
  return shown + " " + std::string(unit->name);
}

std::string statsText(const RunEnd& end, const std::optional<std::string>& clockText, double clockMHz) {
  std::string text = std::to_string(end.steps) + (end.steps == 1 ? " step, " : " steps, ") +
                     std::to_string(cyclesOf(end)) + (cyclesOf(end) == 1 ? " cycle" : " cycles");
  if (clockText) {
    const long double seconds = static_cast<long double>(cyclesOf(end)) / (static_cast<long double>(clockMHz) * 1e6L);
    text += ", " + durationText(seconds) + " at " + *clockText + " MHz";
  }
  return text;
}

}  // namespace nuvrasim
