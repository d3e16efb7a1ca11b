// libFuzzer target: the debugger's loader and execution loop on arbitrary .coe bytes, keys and
// port replies, in memory through ScriptedPlatform.
//
// Input layout: the .coe bytes, the separator, the key bytes, the separator, the reply lines
// (each ended by a line feed; a carriage return before it is dropped). Missing parts are empty.
// In the key bytes, kDelay followed by a byte n makes the next key arrive only after 16 * n
// glances, so continuous execution runs for a while (dots, roll-overs) before a key stops it.
// Key bytes that start with kCompare and a byte n compare continuous execution with single
// steps instead: 5 * n + 1 steps of a session in Continuous mode without keys, against as many
// single steps.
//
// Every run is bounded: a step in SingleStep mode takes a key and the keys end (the end of the
// input acts as X); in Continuous mode the glances are limited, and reaching the limit ends the
// run without a verdict. A reply is consumed per prompt and the replies end (code 62).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/failure/exit_status.h"
#include "common/failure/fatal_error.h"
#include "debugger/app/driver.h"
#include "debugger/app/failure_reporter.h"
#include "debugger/posix/key_decoder.h"
#include "debugger/session/session.h"
#include "processor/digit_lookup.h"
#include "processor/program_loader.h"
#include "tests/support/debugger/scripted_platform.h"

namespace {

constexpr std::string_view kSeparator = "\n%%\n";
constexpr char kDelay = '\xFE';
constexpr char kCompare = '\xFD';
constexpr std::uint64_t kComparedStepsPerUnit = 5;
constexpr std::uint64_t kGlancesPerDelayStep = 16;
constexpr std::uint64_t kGlanceLimit = 6000;
const std::vector<std::string> kArguments = {"prog"};

std::string_view takePart(std::string_view& rest) {
  const auto at = rest.find(kSeparator);
  std::string_view part = rest.substr(0, at);
  rest = at == std::string_view::npos ? std::string_view{} : rest.substr(at + kSeparator.size());
  return part;
}

// The bytes of the first key, split as the debugger splits keyboard bytes (escape sequences and
// UTF-8 characters are one key each).
std::size_t keyLength(std::string_view bytes) { return std::max<std::size_t>(1, nuvradbg::scanKey(bytes).length); }

void addKeys(std::string_view bytes, nuvradbg::ScriptedPlatform& platform) {
  std::uint64_t delay = 0;
  while (!bytes.empty()) {
    if (bytes[0] == kDelay && bytes.size() > 1) {
      delay = kGlancesPerDelayStep * static_cast<unsigned char>(bytes[1]);
      bytes.remove_prefix(2);
      continue;
    }
    const std::size_t length = keyLength(bytes);
    platform.addKey({std::string(bytes.substr(0, length)), delay});
    bytes.remove_prefix(length);
    delay = 0;
  }
}

void addReplies(std::string_view bytes, nuvradbg::ScriptedPlatform& platform) {
  while (!bytes.empty()) {
    const auto end = bytes.find('\n');
    std::string line(bytes.substr(0, end));
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.pop_back();
    platform.addReply(std::move(line));
    bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 1);
  }
}

[[noreturn]] void broken(const char* invariant, const std::string& console) {
  const std::size_t tail = console.size() > 2000 ? console.size() - 2000 : 0;
  std::fprintf(stderr, "Invariant broken: %s\n--- console (last 2000 bytes) ---\n%s\n---\n", invariant,
               console.c_str() + tail);
  std::abort();
}

std::size_t count(const std::string& text, std::string_view what) {
  std::size_t found = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++found;
  return found;
}

// Lines as the loader counts them: each ends at a line feed, and a last line without one counts.
std::size_t lineCount(std::string_view bytes) {
  const auto feeds = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  return feeds + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0);
}

// A file of fewer than 22 lines ends the run while loading, with code 62; a longer one loads.
void checkLoad(std::string_view coe, const std::string& console) {
  const std::string start = "NUVRADBG - Debugger for the NUVRA processor - version 1.00\n\nReading COE file\n\n";
  if (lineCount(coe) < 22) {
    if (console != start +
                       "err number =  62 \nI did not expect this to happen!\n"
                       "Please could you send your COE file and version details to :-\n\n"
                       "    Tobrin\n    Zentrik Ltd\n\n    email: nuvra-support@example.org\n")
      broken("a .coe file of fewer than 22 lines fails with code 62 while loading", console);
  } else if (!console.starts_with(start + "COE file read.\n\n\n")) {
    broken("a .coe file of 22 lines or more loads", console);
  }
}

// Every step shows its address as two upper-case hex digits, whatever the words hold.
void checkAddresses(const std::string& console) {
  constexpr std::string_view kAddress = "\nADDRESS = ";
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  for (auto at = console.find(kAddress); at != std::string::npos; at = console.find(kAddress, at + 1)) {
    const std::string_view rest = std::string_view(console).substr(at + kAddress.size());
    if (rest.size() < 2 + 18 || kDigits.find(rest[0]) == std::string_view::npos ||
        kDigits.find(rest[1]) == std::string_view::npos || !rest.substr(2).starts_with("    INSTRUCTION = "))
      broken("a step shows its address as two hex digits", console);
  }
}

void checkRun(int status, const std::string& console) {
  if (!console.starts_with("NUVRADBG - Debugger for the NUVRA processor - version 1.00\n\n"))
    broken("the console starts with the banner", console);
  const std::size_t completions = count(console, "NUVRADBG complete.");
  if (status == nuvra::exit_status::kSuccess) {
    if (!console.ends_with("\n\nNUVRADBG complete.\n\n") || completions != 1)
      broken("a complete run ends with the completion lines, once", console);
  } else if (status == nuvra::exit_status::kFailure) {
    if (completions != 0) broken("a failed run prints no completion line", console);
    if (!console.ends_with("email: nuvra-support@example.org\n") &&
        !console.ends_with("email: nuvra-support@example.org\n\n"))
      broken("a failed run ends with a failure block", console);
  } else {
    broken("the exit status is 0 or 1 (a name was given)", console);
  }
}

// One run as main makes it; false when the glance budget ran out.
bool debug(nuvradbg::ScriptedPlatform& platform, int& status) {
  try {
    try {
      status = nuvradbg::runDebugger(kArguments, platform);
    } catch (const nuvra::FatalError& failure) {
      // As main does: the block, then the failure status.
      nuvradbg::reportFailure(failure, nuvradbg::programFileName(kArguments), platform);
      status = nuvra::exit_status::kFailure;
    }
  } catch (const nuvradbg::ScriptExhausted&) {
    return false;  // continuous execution outlasted the glance budget: a bound of this harness
  }
  return true;
}

// The machine of a continuous run and of single steps after the same steps: the same registers,
// flags, call stack and words, and the same address, save that a session waiting for a key has
// not yet moved on (`advanced`: the continuous run has).
bool sameMachine(const nuvra::MachineState& continuous, const nuvra::MachineState& single, bool advanced) {
  bool same = continuous.registers == single.registers && continuous.carry == single.carry &&
              continuous.zero == single.zero && continuous.interruptEnabled == single.interruptEnabled &&
              continuous.savedCarry == single.savedCarry && continuous.savedZero == single.savedZero &&
              continuous.instruction.text() == single.instruction.text() &&
              continuous.textWord.text() == single.textWord.text() && continuous.nextAddress == single.nextAddress &&
              continuous.callStack.stackPointer() == single.callStack.stackPointer();
  for (int i = 0; i < nuvra::CallStack::kSlots; ++i)
    same = same && continuous.callStack.slot(i) == single.callStack.slot(i);
  if (!advanced) return same && continuous.currentAddress == single.currentAddress;
  return same && single.nextAddress < nuvra::kProgramWords &&
         continuous.currentAddress == nuvra::lookup::byteText(single.nextAddress);
}

// Continuous execution is the same machine as single steps. A session in Continuous mode without
// keys runs up to `steps` steps; as many single steps reach the same machine. Where continuous
// execution stopped earlier (a port operation, a warning), it stopped at the first step that
// does so, and what it printed from there (the warnings or port lines, the step shown, the
// prompt) is what the single steps print there.
void compareContinuousWithSingleSteps(std::string_view coe, std::uint64_t steps) {
  using nuvradbg::Session;
  using nuvradbg::SessionStatus;
  nuvradbg::ScriptedPlatform files;
  files.addFile("prog.coe", std::string(coe));
  nuvra::ProgramMemory memory;
  nuvra::MachineState start;
  start.runMode = nuvra::RunMode::Continuous;
  try {
    memory = nuvra::loadProgram(*files.openProgram("prog.coe"));
  } catch (const nuvra::FatalError&) {
    return;
  }
  Session continuous(memory, nullptr, start);
  try {
    continuous.start();
    while (continuous.status() == SessionStatus::Running && continuous.steps() < steps)
      continuous.run(steps - continuous.steps());
    continuous.run(0);  // the end of a step whose dot was written
  } catch (const nuvra::FatalError&) {
    return;  // a word with a bad register digit: the failure tests cover it
  }
  const bool stopped = continuous.status() != SessionStatus::Running;
  const std::uint64_t target = continuous.steps();

  Session single(memory, nullptr);
  try {
    for (single.start(); single.status() == SessionStatus::AwaitingKey && single.steps() < target;) single.key("S");
    if (continuous.status() == SessionStatus::AwaitingReply && single.status() == SessionStatus::AwaitingKey)
      single.key("S");  // the INPUT step, whose prompt waits
  } catch (const nuvra::FatalError&) {
    broken("single steps run where continuous execution ran", single.output());
  }
  if (single.status() != continuous.status() && stopped)
    broken("continuous execution stops where single steps stop", single.output());
  std::string_view shown = continuous.output();
  shown.remove_prefix(std::min(shown.find_first_not_of('.'), shown.size()));
  const std::string& steps1 = single.output();
  if (!std::string_view(steps1).ends_with(shown))
    broken("continuous execution prints where it stops what single steps print there", steps1);
  const std::string_view before = std::string_view(steps1).substr(0, steps1.size() - shown.size());
  if (before.find("***** WARNING *****") != std::string_view::npos ||
      before.find("PORT OPERATION") != std::string_view::npos)
    broken("a port operation or a warning ends continuous execution", steps1);
  if (!sameMachine(continuous.state(), single.state(), !stopped))
    broken("continuous execution reaches the machine that single steps reach", steps1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string_view coe = takePart(rest);
  const std::string_view keys = takePart(rest);

  // Key bytes that begin with kCompare choose the comparison of the two modes instead.
  if (keys.size() >= 2 && keys[0] == kCompare) {
    compareContinuousWithSingleSteps(coe, kComparedStepsPerUnit * static_cast<unsigned char>(keys[1]) + 1);
    return 0;
  }

  nuvradbg::ScriptedPlatform platform;
  platform.addFile("prog.coe", std::string(coe));
  addKeys(keys, platform);
  addReplies(rest, platform);
  platform.setGlanceLimit(kGlanceLimit);

  int status = -1;
  if (!debug(platform, status)) return 0;
  checkLoad(coe, platform.console());
  checkAddresses(platform.console());
  checkRun(status, platform.console());
  return 0;
}
