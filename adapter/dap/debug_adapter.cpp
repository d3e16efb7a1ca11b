#include "adapter/dap/debug_adapter.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "adapter/dap/disassembly.h"
#include "common/failure/fatal_error.h"
#include "common/text/ascii_case.h"
#include "common/text/hex_digits.h"
#include "protocol/messages/message_writer.h"

namespace nuvradap {
namespace {

using Json = nlohmann::json;
using nuvra::DebugSession;
using nuvra::Motion;
using nuvra::Stop;

constexpr int kThread = 1;
constexpr int kRegisters = 1;
constexpr int kFlags = 2;
constexpr int kPorts = 3;
constexpr std::uint64_t kChunkSteps = 1000;
constexpr std::size_t kPortLinesPerSlice = 200;

// A request refused: its error response carries the sentence.
class RequestFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string text(nuvra::ByteText digits) { return {digits.data(), digits.size()}; }

std::string reference(int address) { return "0x" + std::string(nuvra::byteDigitsText(address & 0xFF)); }

std::string referenceOf(std::int64_t address) {
  if (address >= 0 && address < nuvra::kProgramWords) return reference(static_cast<int>(address));
  std::string digits;
  std::uint64_t magnitude =
      address < 0 ? static_cast<std::uint64_t>(-(address + 1)) + 1 : static_cast<std::uint64_t>(address);
  do {
    digits.insert(digits.begin(), nuvra::kHexDigits[magnitude % 16]);
    magnitude /= 16;
  } while (magnitude != 0);
  return (address < 0 ? "-0x" : "0x") + digits;
}

// "0x1A" (or "1A", "0X1a") to its value; nullopt for anything else.
std::optional<std::int64_t> readReference(const std::string& text) {
  std::string_view digits = text;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits.remove_prefix(2);
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : digits) {
    const int digit = nuvra::hexDigitPosition(nuvra::upperCase(c));
    if (digit < 0) return std::nullopt;
    value = value * 16 + digit;
  }
  return value;
}

const Json& argument(const Json& arguments, const char* name) {
  if (!arguments.is_object() || !arguments.contains(name))
    throw RequestFailed(std::string("missing argument '") + name + "'");
  return arguments[name];
}

std::int64_t integerArgument(const Json& arguments, const char* name) {
  const Json& value = argument(arguments, name);
  if (!value.is_number_integer()) throw RequestFailed(std::string("'") + name + "' is not a whole number");
  return value.get<std::int64_t>();
}

std::int64_t optionalInteger(const Json& arguments, const char* name, std::int64_t otherwise) {
  if (!arguments.is_object() || !arguments.contains(name)) return otherwise;
  return integerArgument(arguments, name);
}

// An offset from an address: further than any address could be, it is refused, so that adding
// it cannot overflow.
constexpr std::int64_t kOffsetBound = std::int64_t{1} << 32;

std::int64_t offsetArgument(const Json& arguments, const char* name) {
  const std::int64_t offset = optionalInteger(arguments, name, 0);
  if (offset < -kOffsetBound || offset > kOffsetBound)
    throw RequestFailed(std::string("'") + name + "' is further from any address than the program is long");
  return offset;
}

std::string stringArgument(const Json& arguments, const char* name) {
  const Json& value = argument(arguments, name);
  if (!value.is_string()) throw RequestFailed(std::string("'") + name + "' is not a string");
  return value.get<std::string>();
}

// "s0" to "sF", in either case: the register's number.
std::optional<int> registerNumber(std::string_view name) {
  if (name.size() != 2 || (name[0] != 's' && name[0] != 'S')) return std::nullopt;
  const int digit = nuvra::hexDigitPosition(nuvra::upperCase(name[1]));
  if (digit < 0) return std::nullopt;
  return digit;
}

struct FlagName {
  const char* name;
  DebugSession::Flag flag;
};
constexpr FlagName kFlagNames[] = {{"CARRY", DebugSession::Flag::Carry},
                                   {"ZERO", DebugSession::Flag::Zero},
                                   {"INTERRUPT_ENABLED", DebugSession::Flag::InterruptEnabled}};

std::optional<DebugSession::Flag> flagNamed(std::string_view name) {
  const std::string upper = nuvra::upperCased(name);
  for (const FlagName& flag : kFlagNames)
    if (upper == flag.name) return flag.flag;
  return std::nullopt;
}

char flagValue(const nuvra::MachineState& state, DebugSession::Flag flag) {
  switch (flag) {
    case DebugSession::Flag::Carry:
      return state.carry;
    case DebugSession::Flag::Zero:
      return state.zero;
    case DebugSession::Flag::InterruptEnabled:
      return state.interruptEnabled;
  }
  return '0';
}

std::string registerName(int index) { return std::string("s") + nuvra::kHexDigits[static_cast<std::size_t>(index)]; }

std::string joined(const std::vector<nuvra::ByteText>& values) {
  std::string result;
  for (const nuvra::ByteText value : values) {
    if (!result.empty()) result += ',';
    result += text(value);
  }
  return result;
}

std::string trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

bool needsNoProgram(const std::string& command) {
  return command == "initialize" || command == "launch" || command == "disconnect";
}

}  // namespace

const std::map<std::string, DebugAdapter::Handler>& DebugAdapter::handlers() {
  static const std::map<std::string, Handler> table{
      {"initialize", &DebugAdapter::initialize},
      {"launch", &DebugAdapter::launch},
      {"configurationDone", &DebugAdapter::configurationDone},
      {"setBreakpoints", &DebugAdapter::setBreakpoints},
      {"setInstructionBreakpoints", &DebugAdapter::setInstructionBreakpoints},
      {"setExceptionBreakpoints", &DebugAdapter::setExceptionBreakpoints},
      {"threads", &DebugAdapter::threads},
      {"stackTrace", &DebugAdapter::stackTrace},
      {"scopes", &DebugAdapter::scopes},
      {"variables", &DebugAdapter::variables},
      {"setVariable", &DebugAdapter::setVariable},
      {"continue", &DebugAdapter::continueRequest},
      {"next", &DebugAdapter::next},
      {"stepIn", &DebugAdapter::stepIn},
      {"stepOut", &DebugAdapter::stepOut},
      {"pause", &DebugAdapter::pause},
      {"disassemble", &DebugAdapter::disassemble},
      {"evaluate", &DebugAdapter::evaluate},
      {"disconnect", &DebugAdapter::disconnect},
      {"terminate", &DebugAdapter::terminate},
  };
  return table;
}

void DebugAdapter::receive(const nuvra::protocol::IncomingMessage& message) {
  using Kind = nuvra::protocol::IncomingMessage::Kind;
  switch (message.kind) {
    case Kind::Message:
      request(message.body);
      break;
    case Kind::BadHeader:
      output("important", "nuvradap: a message was skipped: " + message.problem + "\n");
      break;
    case Kind::NotJson:
      output("important", "nuvradap: a message whose body is not JSON was skipped: " + message.problem + "\n");
      break;
    case Kind::TooLarge:
      output("important", "nuvradap: a message was skipped: " + message.problem + "\n");
      break;
    case Kind::End:
      break;
  }
}

void DebugAdapter::request(const Json& message) {
  if (!message.is_object() || !message.contains("type") || message["type"] != "request") {
    if (message.is_object() && message.contains("type") &&
        (message["type"] == "response" || message["type"] == "event"))
      return;  // nothing of ours asks the client anything
    output("important", "nuvradap: a message that is no request was skipped\n");
    return;
  }
  afterResponse_.clear();
  try {
    if (!message.contains("command") || !message["command"].is_string())
      throw RequestFailed("the request has no command");
    const std::string command = message["command"].get<std::string>();
    const auto handler = handlers().find(command);
    if (handler == handlers().end()) throw RequestFailed("unknown command '" + command + "'");
    if (!program_ && !needsNoProgram(command)) throw RequestFailed("no program is launched yet: launch first");
    const Json arguments = message.contains("arguments") ? message["arguments"] : Json::object();
    Json body = (this->*handler->second)(arguments);
    respond(message, true, std::move(body));
  } catch (const RequestFailed& failure) {
    afterResponse_.clear();
    respond(message, false, Json(), failure.what());
    return;
  } catch (const LaunchRefused& failure) {
    afterResponse_.clear();
    respond(message, false, Json(), failure.what());
    return;
  } catch (const nlohmann::json::exception& failure) {  // an argument of the wrong JSON type
    afterResponse_.clear();
    respond(message, false, Json(), std::string("an argument has the wrong type: ") + failure.what());
    return;
  }
  for (Json& later : std::exchange(afterResponse_, {})) send(std::move(later));
  if (disconnecting_) finished_ = true;
  if (running()) runSlice();  // a step is answered at once; a long run goes on between requests
}

void DebugAdapter::send(Json message) {
  if (finished_) return;
  message["seq"] = ++seq_;
  if (!nuvra::protocol::writeMessage(out_, message)) finished_ = clientGone_ = true;
}

void DebugAdapter::respond(const Json& request, bool success, Json body, const std::string& problem) {
  Json response{{"type", "response"},
                {"request_seq", request.contains("seq") ? request["seq"] : Json(0)},
                {"success", success},
                {"command", request.contains("command") ? request["command"] : Json("")}};
  if (!problem.empty()) {
    response["message"] = problem;
    response["body"] = {{"error", {{"id", 1}, {"format", problem}, {"showUser", true}}}};
  } else if (!body.is_null()) {
    response["body"] = std::move(body);
  }
  send(std::move(response));
}

void DebugAdapter::event(const std::string& name, Json body) {
  send({{"type", "event"}, {"event", name}, {"body", std::move(body)}});
}

void DebugAdapter::output(const std::string& category, const std::string& text) {
  event("output", {{"category", category}, {"output", text}});
}

nuvra::DebugSession& DebugAdapter::session() {
  if (!session_) throw RequestFailed("no program is launched yet: launch first");
  return *session_;
}

DebugAdapter::Json DebugAdapter::initialize(const Json& arguments) {
  if (arguments.is_object() && arguments.contains("linesStartAt1") && arguments["linesStartAt1"].is_boolean())
    linesStartAt1_ = arguments["linesStartAt1"].get<bool>();
  return {
      {"supportsConfigurationDoneRequest", true},
      {"supportsSetVariable", true},
      {"supportsInstructionBreakpoints", true},
      {"supportsDisassembleRequest", true},
      {"supportsSteppingGranularity", true},
      {"supportsTerminateRequest", true},
      {"exceptionBreakpointFilters",
       Json::array({{{"filter", "warnings"},
                     {"label", "Warnings"},
                     {"description", "Stop where the program counter rolls over or the call stack rolls over or under"},
                     {"default", false}}})}};
}

DebugAdapter::Json DebugAdapter::launch(const Json& arguments) {
  if (program_) throw RequestFailed("a program is launched already");
  auto program = std::make_unique<LaunchedProgram>(launchProgram(arguments));
  auto session = std::make_unique<DebugSession>(program->words, program->sourceMap);
  for (const auto& [port, values] : program->inputs) session->addInputs(port, values);
  session->scheduleInterrupts(program->interrupts);
  program_ = std::move(program);
  session_ = std::move(session);
  afterResponse_.push_back({{"type", "event"}, {"event", "initialized"}, {"body", Json::object()}});
  return Json();
}

DebugAdapter::Json DebugAdapter::configurationDone(const Json&) {
  if (configured_) throw RequestFailed("the configuration is done already");
  configured_ = true;
  if (program_->stopOnEntry) {
    afterResponse_.push_back({{"type", "event"},
                              {"event", "stopped"},
                              {"body", {{"reason", "entry"}, {"threadId", kThread}, {"allThreadsStopped", true}}}});
  } else {
    session().start(Motion::Continue, true);
  }
  return Json();
}

std::size_t DebugAdapter::programLine(std::int64_t line) const {
  const std::int64_t ours = line + (linesStartAt1_ ? 0 : 1);
  return ours < 1 ? 0 : static_cast<std::size_t>(ours);
}

DebugAdapter::Json DebugAdapter::source() const {
  return {{"name", program_->path.filename().string()}, {"path", program_->path.string()}};
}

DebugAdapter::Json DebugAdapter::setBreakpoints(const Json& arguments) {
  const Json& sourceArgument = argument(arguments, "source");
  std::vector<std::int64_t> lines;
  if (arguments.contains("breakpoints")) {
    for (const Json& breakpoint : arguments["breakpoints"]) lines.push_back(integerArgument(breakpoint, "line"));
  } else if (arguments.contains("lines")) {
    for (const Json& line : arguments["lines"]) {
      if (!line.is_number_integer()) throw RequestFailed("a line is not a whole number");
      lines.push_back(line.get<std::int64_t>());
    }
  }
  std::string problem;
  if (!program_->hasSource) {
    problem = "the program has no source: use instruction breakpoints";
  } else if (sourceArgument.is_object() && sourceArgument.contains("path") && sourceArgument["path"].is_string()) {
    std::error_code error;
    const auto given = std::filesystem::weakly_canonical(sourceArgument["path"].get<std::string>(), error);
    const auto ours = std::filesystem::weakly_canonical(program_->path, error);
    if (given != ours) problem = "not the source of the launched program";
  }
  // The instruction lines of the source, in order, for moving a breakpoint down to the next.
  std::map<std::size_t, int> instructionLines;
  for (int address = 0; address < nuvra::kProgramWords; ++address)
    if (const auto line = program_->sourceMap.line(address)) instructionLines.emplace(*line, address);

  sourceBreakpoints_.clear();
  Json answers = Json::array();
  for (const std::int64_t line : lines) {
    Json answer{{"id", nextBreakpointId_++}, {"verified", false}};
    const auto at = problem.empty() ? instructionLines.lower_bound(programLine(line)) : instructionLines.end();
    if (at == instructionLines.end()) {
      answer["message"] = problem.empty() ? "no instruction on this line or below it" : problem;
      answer["line"] = line;
    } else {
      answer["verified"] = true;
      answer["line"] = clientLine(at->first);
      answer["source"] = source();
      answer["instructionReference"] = reference(at->second);
      sourceBreakpoints_.insert(at->second);
    }
    answers.push_back(std::move(answer));
  }
  applyBreakpoints();
  return {{"breakpoints", std::move(answers)}};
}

DebugAdapter::Json DebugAdapter::setInstructionBreakpoints(const Json& arguments) {
  const Json& breakpoints = argument(arguments, "breakpoints");
  if (!breakpoints.is_array()) throw RequestFailed("'breakpoints' is not an array");
  std::set<int> addresses;  // taken only once every entry has been read
  Json answers = Json::array();
  for (const Json& breakpoint : breakpoints) {
    const std::optional<std::int64_t> base = readReference(stringArgument(breakpoint, "instructionReference"));
    const std::int64_t offset = optionalInteger(breakpoint, "offset", 0);
    const bool near = offset >= -kOffsetBound && offset <= kOffsetBound;
    const std::int64_t address = base && near ? *base + offset : -1;
    Json answer{{"id", nextBreakpointId_++}, {"verified", false}};
    if (address < 0 || address >= nuvra::kProgramWords) {
      answer["message"] = "no program address: the addresses are 0x00 to 0xFF";
    } else {
      answer["verified"] = true;
      answer["instructionReference"] = reference(static_cast<int>(address));
      if (const auto line = program_->sourceMap.line(static_cast<int>(address))) {
        answer["line"] = clientLine(*line);
        answer["source"] = source();
      }
      addresses.insert(static_cast<int>(address));
    }
    answers.push_back(std::move(answer));
  }
  instructionBreakpoints_ = std::move(addresses);
  applyBreakpoints();
  return {{"breakpoints", std::move(answers)}};
}

void DebugAdapter::applyBreakpoints() {
  session_->clearBreakpoints();
  for (const int address : sourceBreakpoints_) session_->setBreakpoint(address, true);
  for (const int address : instructionBreakpoints_) session_->setBreakpoint(address, true);
}

DebugAdapter::Json DebugAdapter::setExceptionBreakpoints(const Json& arguments) {
  const Json& filters = argument(arguments, "filters");
  if (!filters.is_array()) throw RequestFailed("'filters' is not an array");
  bool warnings = false;
  Json answers = Json::array();
  for (const Json& filter : filters) {
    const bool known = filter == "warnings";
    warnings |= known;
    answers.push_back(known ? Json{{"verified", true}} : Json{{"verified", false}, {"message", "unknown filter"}});
  }
  session().setStopOnWarnings(warnings);
  return {{"breakpoints", std::move(answers)}};
}

DebugAdapter::Json DebugAdapter::threads(const Json&) {
  return {{"threads", Json::array({{{"id", kThread}, {"name", "nuvra"}}})}};
}

DebugAdapter::Json DebugAdapter::stackTrace(const Json& arguments) {
  const std::vector<nuvra::CallFrame> frames = session().callFrames();
  const std::int64_t start = std::max<std::int64_t>(0, optionalInteger(arguments, "startFrame", 0));
  std::int64_t levels = optionalInteger(arguments, "levels", 0);
  if (levels <= 0) levels = std::numeric_limits<std::int64_t>::max();
  Json list = Json::array();
  for (std::size_t i = static_cast<std::size_t>(start);
       i < frames.size() && static_cast<std::int64_t>(list.size()) < levels; ++i) {
    const nuvra::CallFrame& frame = frames[i];
    Json entry{{"id", static_cast<std::int64_t>(i) + 1}, {"name", frame.name}, {"line", 0}, {"column", 0}};
    if (frame.kind == nuvra::CallFrame::Kind::Lost) {
      entry["presentationHint"] = "label";
    } else {
      entry["instructionPointerReference"] = reference(frame.address);
      if (frame.line) {
        entry["source"] = source();
        entry["line"] = clientLine(*frame.line);
        entry["column"] = 1;
      }
    }
    list.push_back(std::move(entry));
  }
  return {{"stackFrames", std::move(list)}, {"totalFrames", frames.size()}};
}

DebugAdapter::Json DebugAdapter::scopes(const Json&) {
  session();
  return {{"scopes", Json::array({{{"name", "Registers"}, {"variablesReference", kRegisters}, {"expensive", false}},
                                  {{"name", "Flags"}, {"variablesReference", kFlags}, {"expensive", false}},
                                  {{"name", "Ports"}, {"variablesReference", kPorts}, {"expensive", false}}})}};
}

DebugAdapter::Json DebugAdapter::variables(const Json& arguments) {
  const nuvra::MachineState& state = session().state();
  const std::int64_t which = integerArgument(arguments, "variablesReference");
  Json list = Json::array();
  auto add = [&list](std::string name, std::string value) {
    list.push_back({{"name", std::move(name)}, {"value", std::move(value)}, {"variablesReference", 0}});
  };
  if (which == kRegisters) {
    for (int i = 0; i < 16; ++i) add(registerName(i), text(state.registers[static_cast<std::size_t>(i)]));
  } else if (which == kFlags) {
    for (const FlagName& flag : kFlagNames) add(flag.name, std::string(1, flagValue(state, flag.flag)));
  } else if (which == kPorts) {
    for (const int port : session().portsInUse()) {
      const nuvra::ByteText digits = nuvra::kByteDigits[static_cast<std::size_t>(port)];
      if (const auto last = session().lastOutput(digits)) add("out " + text(digits), text(*last));
      const std::vector<nuvra::ByteText> waiting = session().waitingInputs(digits);
      if (!waiting.empty() || session().lastOutput(digits) == std::nullopt) add("in " + text(digits), joined(waiting));
    }
  } else {
    throw RequestFailed("no such variables reference: " + std::to_string(which));
  }
  return {{"variables", std::move(list)}};
}

DebugAdapter::Json DebugAdapter::setVariable(const Json& arguments) {
  const std::int64_t which = integerArgument(arguments, "variablesReference");
  const std::string name = stringArgument(arguments, "name");
  const std::string value = trimmed(stringArgument(arguments, "value"));
  if (which == kRegisters) {
    const std::optional<int> index = registerNumber(name);
    if (!index) throw RequestFailed("no register '" + name + "'");
    if (!session().setRegister(*index, value)) throw RequestFailed("'" + value + "' is not two hex digits");
    return {{"value", text(session().state().registers[static_cast<std::size_t>(*index)])}};
  }
  if (which == kFlags) {
    const std::optional<DebugSession::Flag> flag = flagNamed(name);
    if (!flag) throw RequestFailed("no flag '" + name + "'");
    if (!session().setFlag(*flag, value)) throw RequestFailed("'" + value + "' is not 0 or 1");
    return {{"value", std::string(1, flagValue(session().state(), *flag))}};
  }
  if (which == kPorts) throw RequestFailed("ports are not set: give values with the expression 'in PP=VV[,VV]...'");
  throw RequestFailed("no such variables reference: " + std::to_string(which));
}

void DebugAdapter::move(Motion motion) {
  if (ended_) throw RequestFailed("the program has ended");
  if (!configured_) throw RequestFailed("the program has not started: configurationDone first");
  session().start(motion);
}

DebugAdapter::Json DebugAdapter::continueRequest(const Json&) {
  move(Motion::Continue);
  return {{"allThreadsContinued", true}};
}

DebugAdapter::Json DebugAdapter::next(const Json&) {
  move(Motion::StepOver);
  return Json();
}

DebugAdapter::Json DebugAdapter::stepIn(const Json&) {
  move(Motion::Step);
  return Json();
}

DebugAdapter::Json DebugAdapter::stepOut(const Json&) {
  move(Motion::StepOut);
  return Json();
}

DebugAdapter::Json DebugAdapter::pause(const Json&) {
  if (session().running()) session().pause();  // the stopped event follows the response
  return Json();
}

DebugAdapter::Json DebugAdapter::disassemble(const Json& arguments) {
  const std::optional<std::int64_t> base = readReference(stringArgument(arguments, "memoryReference"));
  if (!base) throw RequestFailed("'memoryReference' is not an address such as 0x1A");
  const std::int64_t count = integerArgument(arguments, "instructionCount");
  if (count < 0 || count > 65536) throw RequestFailed("'instructionCount' is not 0 to 65536");
  const std::int64_t first =
      *base + offsetArgument(arguments, "offset") + offsetArgument(arguments, "instructionOffset");
  Json list = Json::array();
  for (std::int64_t address = first; address < first + count; ++address) {
    Json entry{{"address", referenceOf(address)}};
    if (address < 0 || address >= nuvra::kProgramWords) {
      entry["instruction"] = "";
      entry["presentationHint"] = "invalid";
    } else {
      const int at = static_cast<int>(address);
      entry["instruction"] = disassembled(program_->words, program_->sourceMap, at);
      entry["instructionBytes"] = std::string(program_->words[static_cast<std::size_t>(at)].text());
      if (const std::string& label = program_->sourceMap.label(at); !label.empty()) entry["symbol"] = label;
      if (const auto line = program_->sourceMap.line(at)) {
        entry["location"] = source();
        entry["line"] = clientLine(*line);
      }
    }
    list.push_back(std::move(entry));
  }
  return {{"instructions", std::move(list)}};
}

DebugAdapter::Json DebugAdapter::evaluate(const Json& arguments) {
  const std::string expression = trimmed(stringArgument(arguments, "expression"));
  auto answer = [](std::string result) { return Json{{"result", std::move(result)}, {"variablesReference", 0}}; };
  const nuvra::MachineState& state = session().state();
  if (expression == "interrupt") {
    session().forceInterrupt();
    return answer(state.interruptEnabled == '1' ? "an interrupt after the next step"
                                                : "an interrupt after the next step, if interrupts are enabled then");
  }
  if (expression.size() > 3 && nuvra::upperCased(expression.substr(0, 3)) == "IN ") {
    try {
      const auto [port, values] = portValues(trimmed(expression.substr(3)));
      session().addInputs(port, values);
      return answer("in " + text(port) + ": " + joined(session().waitingInputs(port)));
    } catch (const LaunchRefused& refused) {
      throw RequestFailed(refused.what());
    }
  }
  if (const std::optional<int> index = registerNumber(expression))
    return answer(text(state.registers[static_cast<std::size_t>(*index)]));
  if (const std::optional<DebugSession::Flag> flag = flagNamed(expression))
    return answer(std::string(1, flagValue(state, *flag)));
  for (int address = 0; address < nuvra::kProgramWords; ++address)
    if (!expression.empty() && program_->sourceMap.label(address) == expression) return answer(reference(address));
  throw RequestFailed("'" + expression +
                      "' is no register (s0 to sF), flag (CARRY, ZERO, INTERRUPT_ENABLED) or label, nor "
                      "'in PP=VV[,VV]...' or 'interrupt'");
}

DebugAdapter::Json DebugAdapter::disconnect(const Json&) {
  disconnecting_ = true;  // after the response, nothing more is sent
  return Json();
}

DebugAdapter::Json DebugAdapter::terminate(const Json&) {
  if (!ended_) {
    ended_ = true;
    if (session_) session_->pause();
    afterResponse_.push_back({{"type", "event"}, {"event", "exited"}, {"body", {{"exitCode", 0}}}});
    afterResponse_.push_back({{"type", "event"}, {"event", "terminated"}, {"body", Json::object()}});
  }
  return Json();
}

std::string DebugAdapter::stoppedReason() const {
  const int address = session_->address();
  if (sourceBreakpoints_.count(address) != 0) return "breakpoint";
  return "instruction breakpoint";
}

void DebugAdapter::runSlice() {
  Stop stop;
  try {
    for (std::uint64_t steps = 0; steps < kSliceSteps && !stop.stopped(); steps += kChunkSteps) {
      stop = session_->run(kChunkSteps);
      if (session_->steps() > 0) sendPortLines();
      if (sentThisSlice_ >= kPortLinesPerSlice) break;
    }
  } catch (const nuvra::FatalError& failure) {
    sendPortLines();
    const std::string why = failure.detail().empty() ? "the word at this address cannot run" : failure.detail();
    output("stderr", why + "\n");
    end(1);
    return;
  }
  sentThisSlice_ = 0;
  if (stop.stopped()) afterRun(stop);
}

void DebugAdapter::sendPortLines() {
  for (const nuvra::PortEvent& port : session_->takePortEvents()) {
    output("stdout", std::string(port.output ? "OUTPUT " : "INPUT ") + text(port.port) + " " + text(port.value) + "\n");
    ++sentThisSlice_;
  }
  for (const std::string& warning : session_->takeWarnings()) output("stderr", "warning: " + warning + "\n");
}

void DebugAdapter::afterRun(const Stop& stop) {
  Json body{{"threadId", kThread}, {"allThreadsStopped", true}};
  switch (stop.reason) {
    case Stop::Reason::None:
      return;
    case Stop::Reason::Step:
      body["reason"] = "step";
      break;
    case Stop::Reason::Breakpoint:
      body["reason"] = stoppedReason();
      break;
    case Stop::Reason::Pause:
      if (ended_) return;  // terminated meanwhile
      body["reason"] = "pause";
      break;
    case Stop::Reason::Warning:
      body["reason"] = "exception";
      body["description"] = "Warning";
      body["text"] = stop.text;
      break;
    case Stop::Reason::NoInput:
      body["reason"] = "exception";
      body["description"] = "No value left";
      body["text"] = stop.text;
      break;
    case Stop::Reason::Ended:
      output("stderr", stop.text + "\n");
      end(3);
      return;
  }
  event("stopped", std::move(body));
}

void DebugAdapter::end(int exitCode) {
  if (ended_) return;
  ended_ = true;
  event("exited", {{"exitCode", exitCode}});
  event("terminated");
}

}  // namespace nuvradap
