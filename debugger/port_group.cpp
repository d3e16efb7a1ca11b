/*
 * Carries out the two port instructions on the console. output prints register X's text behind the
 * port number; input prints the headline and port line, then askValue repeats prompt, reading and
 * checking until a reply passes, and only then is register X stored. Both close with finish, which
 * sets the next address and the run mode, so a failure thrown while writing or asking leaves those
 * two as they were.
 */
#include "port_group.h"

#include <string>
#include <string_view>

#include "common/failure/diagnostic_line.h"
#include "common/text/line_bound.h"
#include "digit_lookup.h"
#include "fatal_error.h"
#include "step_display.h"

namespace nuvradbg::port {
namespace {

constexpr std::string_view kPortId = "** PORT OPERATION **     PORT_ID=";
constexpr std::string_view kOutputValue = "   OUTPUT=";
constexpr std::string_view kPrompt = "Enter a 2 digit hex value for INPUT ? ";
constexpr std::string_view kRedoFromStart = "Redo from start";
constexpr std::string_view kWrongLength = "Incorrect input - enter 2 characters";
constexpr std::string_view kNotHex = "Incorrect input - enter valid hexidecimal value";

std::string portIdLine(ByteText port) {
  std::string line(kPortId);
  line.append(port.data(), port.size());
  return line;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A typed line reduced to its reply, or refused when anything but blanks and tabs follows
// the reply (a comma, or text after the closing double quote).
struct TypedReply {
  bool refused = false;
  std::string_view text;
};

// Blanks, tabs and line feeds in front are skipped; then a quoted reply keeps everything between
// its quotes, commas and blanks included, while a plain one loses its trailing blanks and may hold
// no comma. So 3f with blanks around it gives 3f, and 3,f is refused. The text is a view into the
// caller's line, which must outlive it.
TypedReply extractReply(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && (isBlank(line[start]) || line[start] == '\n')) ++start;
  line.remove_prefix(start);
  if (!line.empty() && line.front() == '"') {
    line.remove_prefix(1);
    const std::size_t close = line.find('"');
    // Without a closing quote the rest of the line is the reply, trailing blanks included: "3f and
    // one blank make three characters.
    if (close == std::string_view::npos) return {false, line};
    for (char c : line.substr(close + 1))
      if (!isBlank(c)) return {true, {}};
    return {false, line.substr(0, close)};
  }
  const std::size_t comma = line.find(',');
  if (comma != std::string_view::npos) return {true, {}};
  std::size_t end = line.size();
  while (end > 0 && isBlank(line[end - 1])) --end;
  return {false, line.substr(0, end)};
}

// Changes only a to z, whatever the locale; other characters pass as they are.
char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr std::string_view kInputEnded = "the input ended at the INPUT prompt";

// The next typed line; one beyond the bound names what it was.
std::optional<std::string> readReply(Platform& platform) {
  try {
    return platform.readReply();
  } catch (FatalError& failure) {
    // Only an out-of-memory failure that names no subject yet is given one. Every failure is
    // rethrown, so an over-long reply ends the asking instead of prompting again.
    if (failure.kind() == FailureKind::OutOfMemory && failure.subject().empty())
      failure.about(std::string(nuvra::kStandardInputName))
          .because(nuvra::overTheLineBound("the reply at the INPUT prompt"));
    throw;
  }
}

void writeComplaint(Platform& platform, std::string_view message) {
  platform.writeLine("");
  platform.writeLine(message);
  platform.writeLine("");
}

// Asks until a reply is accepted; the reply upper-cased.
ByteText askValue(Platform& platform) {
  for (;;) {
    platform.write(kPrompt);
    const std::optional<std::string> line = readReply(platform);
    if (!line)
      throw FatalError::unexpected(code::kReadPastEnd)
          .about(std::string(nuvra::kStandardInputName))
          .because(std::string(kInputEnded));
    const TypedReply reply = extractReply(*line);
    if (reply.refused) {
      platform.writeLine(kRedoFromStart);
      continue;
    }
    // Tested before the two characters are indexed; an empty reply ends here too and is asked for
    // again.
    if (reply.text.size() != 2) {
      writeComplaint(platform, kWrongLength);
      continue;
    }
    // Upper-casing comes before the digit test, so 3f is both checked and stored as 3F.
    const ByteText value{upperCase(reply.text[0]), upperCase(reply.text[1])};
    if (lookup::isDigit(value[0]) && lookup::isDigit(value[1])) return value;
    writeComplaint(platform, kNotHex);
  }
}

void finish(MachineState& state) {
  state.nextAddress = followingAddress(state);
  state.runMode = RunMode::SingleStep;
}

}  // namespace

void output(const DecodedWord& decoded, MachineState& state, Platform& platform, ByteText port) {
  const ByteText value = state.registers[decoded.x];
  platform.writeLine("");
  platform.writeLine("");
  std::string line = portIdLine(port);
  line += kOutputValue;
  line.append(value.data(), value.size());
  platform.writeLine(line);
  finish(state);
}

void input(const DecodedWord& decoded, MachineState& state, Platform& platform, ByteText port) {
  // The headline before the prompt already names this instruction.
  state.textWord = state.instruction;
  platform.writeLine("");
  platform.writeLine("");
  platform.writeLine(stepHeadline(state));
  platform.writeLine("");
  platform.writeLine(portIdLine(port));
  platform.writeLine("");
  state.registers[decoded.x] = askValue(platform);
  finish(state);
}

}  // namespace nuvradbg::port
