// libFuzzer target: the debugger's loader and execution loop on arbitrary .coe bytes, keys and
// port replies, in memory through ScriptedPlatform.
//
// Input layout: the .coe bytes, the separator, the key bytes, the separator, the reply lines
// (each ended by a line feed; a carriage return before it is dropped). Missing parts are empty.
// In the key bytes, kDelay followed by a byte n makes the next key arrive only after 16 * n
// glances, so continuous execution runs for a while (dots, roll-overs) before a key stops it.
// Key bytes that start with kCompare and a byte n compare continuous execution with single
// steps instead (P, then S after 5 * n glances, against as many single steps).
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

#include "driver.h"
#include "exit_status.h"
#include "failure_reporter.h"
#include "fatal_error.h"
#include "scripted_platform.h"
#if __has_include("key_decoder.h")
#include "key_decoder.h"
#define NUVRA_FUZZ_KEY_DECODER 1
#endif

namespace {

constexpr std::string_view kSeparator = "\n%%\n";
constexpr char kDelay = '\xFE';
constexpr char kCompare = '\xFD';
constexpr std::uint64_t kComparedGlancesPerStep = 5;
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
std::size_t keyLength(std::string_view bytes) {
#ifdef NUVRA_FUZZ_KEY_DECODER
  return std::max<std::size_t>(1, nuvradbg::scanKey(bytes).length);
#else
  (void)bytes;
  return 1;
#endif
}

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
  if (status == nuvradbg::exit_status::kSuccess) {
    if (!console.ends_with("\n\nNUVRADBG complete.\n\n") || completions != 1)
      broken("a complete run ends with the completion lines, once", console);
  } else if (status == nuvradbg::exit_status::kFailure) {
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
    } catch (const nuvradbg::FatalError& failure) {
      // As main does: the block, then the failure status.
      nuvradbg::reportFailure(failure, nuvradbg::programFileName(kArguments), platform);
      status = nuvradbg::exit_status::kFailure;
    }
  } catch (const nuvradbg::ScriptExhausted&) {
    return false;  // continuous execution outlasted the glance budget: a bound of this harness
  }
  return true;
}

// The last step display of a run that ended with X, up to the completion lines.
std::string_view lastStep(const std::string& console) {
  const auto end = console.rfind("\n\n\nNUVRADBG complete.");
  const auto start = console.rfind("ADDRESS = ", end);
  if (end == std::string::npos || start == std::string::npos) return {};
  return std::string_view(console).substr(start, end - start);
}

// Continuous execution is the same machine as single steps: P, then S after `glances` empty
// glances, shows step glances + 3 as it is shown after glances + 2 single steps. Compared
// when continuous execution ran undisturbed (no port operation, warning or interrupt).
void compareContinuousWithSingleSteps(std::string_view coe, std::uint64_t glances) {
  nuvradbg::ScriptedPlatform continuous;
  continuous.addFile("prog.coe", std::string(coe));
  continuous.addKey({"P", 0});
  continuous.addKey({"S", glances});
  continuous.addKey({"X", 0});
  int continuousStatus = -1;
  if (!debug(continuous, continuousStatus) || continuousStatus != nuvradbg::exit_status::kSuccess) return;
  const std::string& console = continuous.console();
  for (std::string_view disturbance : {"PORT OPERATION", "WARNING", "nterrupt"})
    if (console.find(disturbance, console.find("*** Continuous Execution Mode ****")) != std::string::npos) return;

  nuvradbg::ScriptedPlatform single;
  single.addFile("prog.coe", std::string(coe));
  single.typeKeys(std::string(glances + 2, 'S') + "X");
  int singleStatus = -1;
  if (!debug(single, singleStatus)) broken("single steps end", single.console());
  if (singleStatus != continuousStatus) broken("continuous and single-step execution end alike", single.console());
  if (lastStep(console) != lastStep(single.console()))
    broken("continuous execution reaches the state that single steps reach", console);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string_view coe = takePart(rest);
  const std::string_view keys = takePart(rest);

  // Key bytes that begin with kCompare choose the comparison of the two modes instead.
  if (keys.size() >= 2 && keys[0] == kCompare) {
    compareContinuousWithSingleSteps(coe, kComparedGlancesPerStep * static_cast<unsigned char>(keys[1]));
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
