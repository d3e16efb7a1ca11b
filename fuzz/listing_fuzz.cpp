// libFuzzer target: the listing reader on arbitrary log bytes, the places a command line names
// resolved against what it read, and the log as both programs take it.
//
// Input layout: the log bytes, the separator, then place names, one a line (as --break gives
// them). Missing parts are empty.
//
// The reader either refuses the log with a ListingFormatError naming a line of it, or gives
// symbols whose words are four hex digits. Then the .coe made of those words matches the log
// (firstDifference finds nothing, through the loader too), a word changed at one address is found
// there, every place resolves to an address or to a reason and never both, and two hex digits
// are their address. nuvradbg --symbols and nuvrasim --log, given the log beside that .coe,
// refuse it with the reader's own line and status 2, or run.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/failure/exit_status.h"
#include "common/failure/fatal_error.h"
#include "common/text/hex_digits.h"
#include "debugger/app/driver.h"
#include "debugger/app/failure_reporter.h"
#include "memory_simulator_platform.h"
#include "processor/listing_symbols.h"
#include "processor/program_loader.h"
#include "processor/program_place.h"
#include "simulator/app/driver.h"
#include "tests/support/debugger/scripted_platform.h"

namespace {

using nuvra::ProgramSymbols;
constexpr std::string_view kSeparator = "\n%%\n";
constexpr int kUsageStatus = 2;
using Words = std::array<std::string, nuvra::kListingAddresses>;

[[noreturn]] void broken(const char* invariant, std::string_view detail = {}) {
  std::fprintf(stderr, "Invariant broken: %s\n--- detail ---\n%.*s\n---\n", invariant, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

// Lines as a file gives them: each ends at a line feed, and a last line without one counts.
std::size_t lineCount(std::string_view bytes) {
  std::size_t lines = 0;
  for (char c : bytes) lines += c == '\n' ? 1 : 0;
  return lines + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0);
}

std::vector<std::string> placeNames(std::string_view bytes) {
  std::vector<std::string> names;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    names.emplace_back(bytes.substr(0, end));
    bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 1);
  }
  return names;
}

// A .coe file as the assembler lays it out: six header lines, sixteen lines of sixteen words.
std::string coeFile(const Words& words) {
  std::string text = "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n";
  for (std::size_t a = 0; a < words.size(); ++a) {
    text += words[a];
    text += a % 16 == 15 ? ",\r\n" : ", ";
  }
  return text;
}

void checkWordsMatch(const ProgramSymbols& symbols, Words words, std::size_t seed) {
  const auto wordAt = [&words](int a) -> const std::string& { return words[static_cast<std::size_t>(a)]; };
  if (nuvra::firstDifference(symbols, wordAt)) broken("the log's own words match it");

  nuvradbg::ScriptedPlatform files;
  files.addFile("prog.coe", coeFile(words));
  const nuvra::ProgramMemory memory = nuvra::loadProgram(*files.openProgram("prog.coe"));
  if (nuvra::firstDifference(symbols, memory)) broken("the .coe of the log's words matches it");

  const int changed = static_cast<int>(seed % words.size());
  std::string& word = words[static_cast<std::size_t>(changed)];
  word = word == "0000" ? "FFFF" : "0000";
  if (nuvra::firstDifference(symbols, wordAt) != changed) broken("a word changed at one address is found there");
}

void checkPlaces(const ProgramSymbols& symbols, const std::vector<std::string>& names) {
  for (int a = 0; a < nuvra::kListingAddresses; ++a)
    if (!symbols.label(a).empty() && symbols.lookUp(symbols.label(a)).kind == ProgramSymbols::NameKind::Unknown)
      broken("a label the log gives an address is known", symbols.label(a));
  for (const std::string& name : names) {
    for (const ProgramSymbols* given : {&symbols, static_cast<const ProgramSymbols*>(nullptr)}) {
      const nuvra::ResolvedPlace place = nuvra::resolvePlace(name, given, "prog.log");
      if (place.address.has_value() == !place.problem.empty())
        broken("a place resolves to an address or to a reason, never both", name);
      if (place.address && (*place.address < 0 || *place.address >= nuvra::kListingAddresses))
        broken("a place is an address of the program", name);
      const std::optional<int> digits = nuvra::addressOfDigits(name);
      if (digits && place.address != digits) broken("two hex digits are their address", name);
      if (!given && !digits && place.address) broken("a label needs a listing", name);
    }
  }
}

// nuvradbg --symbols on the log beside the .coe of `words`: refused before the banner with
// `refusal` (the reader's own line), or run.
void checkDebugger(std::string_view log, const Words& words, const std::string& refusal) {
  nuvradbg::ScriptedPlatform platform;
  platform.addFile("prog.coe", coeFile(words));
  platform.addFile("prog.log", std::string(log));
  platform.typeKeys("X");
  platform.addReply("00");  // for a program whose first step, shown at the start, is an INPUT
  const std::vector<std::string> arguments = {"--symbols", "prog"};
  int status = -1;
  try {
    status = nuvradbg::runDebugger(arguments, platform);
  } catch (const nuvra::FatalError& failure) {
    nuvradbg::reportFailure(failure, nuvradbg::programFileName(arguments), platform);
    status = nuvra::exit_status::kFailure;
  }
  if (!refusal.empty()) {
    if (status != kUsageStatus || !platform.console().empty() || platform.diagnostics() != "nuvradbg: " + refusal)
      broken("nuvradbg refuses the log with the reader's line, before the banner", platform.diagnostics());
  } else if (status != nuvra::exit_status::kSuccess || !platform.diagnostics().empty()) {
    broken("nuvradbg runs with a log it reads",
           "status " + std::to_string(status) + "\n" + platform.console() + platform.diagnostics());
  }
}

// nuvrasim --log on the same files: refused with the same line, or run for no step.
void checkSimulator(std::string_view log, const Words& words, const std::string& refusal) {
  nuvrasim::MemorySimulatorPlatform platform({{"prog.coe", coeFile(words)}, {"prog.log", std::string(log)}});
  const int status = nuvrasim::runSimulator({"nuvrasim", "--log", "prog.log", "-n", "0", "prog"}, platform);
  if (!refusal.empty()) {
    if (status != kUsageStatus || !platform.standardOutputText.empty() ||
        platform.standardErrorText != "nuvrasim: " + refusal)
      broken("nuvrasim refuses the log with the reader's line", "status " + std::to_string(status) + "\nexpected " +
                                                                    refusal + platform.standardOutputText +
                                                                    platform.standardErrorText);
  } else if (status != 0 || platform.standardOutputText != "stopped after 0 steps at 00: step limit\n") {
    broken("nuvrasim runs with a log it reads", platform.standardOutputText + platform.standardErrorText);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t at = input.find(kSeparator);
  const std::string_view log = input.substr(0, at);
  const std::vector<std::string> names =
      placeNames(at == std::string_view::npos ? std::string_view{} : input.substr(at + kSeparator.size()));

  nuvradbg::ScriptedPlatform files;
  files.addFile("prog.log", std::string(log));
  std::optional<ProgramSymbols> symbols;
  std::string refusal;
  try {
    symbols = nuvra::readListing(*files.openProgram("prog.log"));
  } catch (const nuvra::ListingFormatError& error) {
    if (error.line() < 1 || static_cast<std::size_t>(error.line()) > lineCount(log) + 1)
      broken("a refusal names a line of the log, or the one past its end", error.what());
    if (std::string_view(error.what()).empty()) broken("a refusal says why");
    refusal = "prog.log:" + std::to_string(error.line()) + ": " + error.what() + "\n";
  }

  Words words;
  words.fill("0000");
  if (symbols) {
    for (int a = 0; a < nuvra::kListingAddresses; ++a) {
      const std::string_view word = symbols->word(a);
      if (word.size() != 4 || word.find_first_not_of(nuvra::kHexDigits) != std::string_view::npos)
        broken("every word of the symbols is four hex digits", word);
      words[static_cast<std::size_t>(a)] = word;
    }
    checkWordsMatch(*symbols, words, size);
    checkPlaces(*symbols, names);
  }
  checkDebugger(log, words, refusal);
  checkSimulator(log, words, refusal);
  return 0;
}
