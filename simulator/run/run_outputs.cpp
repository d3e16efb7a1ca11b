/*
 * Builds the text of a port line, appended to the caller's buffer, and of a warning line, returned
 * without a line feed.
 */
#include "simulator/run/run_outputs.h"

namespace nuvrasim {

void appendPortLine(std::string& out, std::uint64_t step, const PortStep& port) {
  appendDecimal(out, step);
  // Any direction but Out reads as INPUT, so callers pass port steps only.
  out += port.direction == PortDirection::Out ? " OUTPUT " : " INPUT ";
  out.append(port.port.data(), port.port.size());
  out += ' ';
  out.append(port.value.data(), port.value.size());
  out += '\n';
}

std::string warningLine(std::uint64_t step, std::string_view text) {
  return "nuvrasim: step " + std::to_string(step) + ": warning: " + std::string(text);
}

}  // namespace nuvrasim
