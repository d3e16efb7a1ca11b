#include "debugger/session/port_dialogue.h"

#include "common/failure/diagnostic_line.h"
#include "common/text/ascii_case.h"
#include "common/text/blank_or_tab.h"
#include "common/text/hex_digits.h"
#include "common/text/line_bound.h"
#include "debugger/session/step_display.h"

namespace nuvradbg {
namespace {

constexpr std::string_view kPortId = "** PORT OPERATION **     PORT_ID=";
constexpr std::string_view kOutputValue = "   OUTPUT=";
constexpr std::string_view kPrompt = "Enter a 2 digit hex value for INPUT ? ";
constexpr std::string_view kRedoFromStart = "Redo from start";
constexpr std::string_view kWrongLength = "Incorrect input - enter 2 characters";
constexpr std::string_view kNotHex = "Incorrect input - enter valid hexidecimal value";
constexpr std::string_view kInputEnded = "the input ended at the INPUT prompt";

void appendLine(std::string& console, std::string_view line) {
  console += line;
  console += '\n';
}

void appendPortId(std::string& console, nuvra::ByteText port) {
  console += kPortId;
  console.append(port.data(), port.size());
}

// A typed line reduced to its reply, or refused when anything but blanks and tabs follows
// the reply (a comma, or text after the closing double quote).
struct TypedReply {
  bool refused = false;
  // Points into the line given to extractReply, so it must not outlive that line.
  std::string_view text;
};

TypedReply extractReply(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && (nuvra::isBlankOrTab(line[start]) || line[start] == '\n')) ++start;
  line.remove_prefix(start);
  if (!line.empty() && line.front() == '"') {
    line.remove_prefix(1);
    const std::size_t close = line.find('"');
    if (close == std::string_view::npos) return {false, line};
    for (char c : line.substr(close + 1))
      if (!nuvra::isBlankOrTab(c)) return {true, {}};
    return {false, line.substr(0, close)};
  }
  const std::size_t comma = line.find(',');
  if (comma != std::string_view::npos) return {true, {}};
  std::size_t end = line.size();
  while (end > 0 && nuvra::isBlankOrTab(line[end - 1])) --end;
  return {false, line.substr(0, end)};
}

void writeComplaint(std::string& console, std::string_view message) {
  console += '\n';
  appendLine(console, message);
  console += '\n';
}

}  // namespace

void writeOutputLine(const nuvra::PortOperation& output, std::string& console) {
  console += "\n\n";
  appendPortId(console, output.port);
  console += kOutputValue;
  console.append(output.value.data(), output.value.size());
  console += '\n';
}

void writeInputRequest(const nuvra::MachineState& state, const nuvra::PortOperation& input, std::string& console,
                       const std::string* sourceRow) {
  console += "\n\n";
  appendLine(console, stepHeadline(state));
  appendSourceRow(sourceRow, console);
  console += '\n';
  appendPortId(console, input.port);
  console += "\n\n";
  console += kPrompt;
}

std::optional<nuvra::ByteText> takeReply(std::string_view line, std::string& console) {
  const TypedReply reply = extractReply(line);
  if (reply.refused) {
    appendLine(console, kRedoFromStart);
  } else if (reply.text.size() != 2) {
    writeComplaint(console, kWrongLength);
  } else {
    const nuvra::ByteText value{nuvra::upperCase(reply.text[0]), nuvra::upperCase(reply.text[1])};
    if (nuvra::isHexDigit(value[0]) && nuvra::isHexDigit(value[1])) return value;
    writeComplaint(console, kNotHex);
  }
  console += kPrompt;
  return std::nullopt;
}

FatalError inputEndedAtPrompt() {
  return FatalError::unexpected(code::kReadPastEnd)
      .about(std::string(nuvra::kStandardInputName))
      .because(std::string(kInputEnded));
}

FatalError failureAtPrompt(FatalError failure) {
  // Only an out-of-memory failure that names no subject yet gets these details; any other is
  // returned as it came.
  if (failure.kind() == FailureKind::OutOfMemory && failure.subject().empty())
    failure.about(std::string(nuvra::kStandardInputName))
        .because(nuvra::overTheLineBound("the reply at the INPUT prompt"));
  return failure;
}

}  // namespace nuvradbg
