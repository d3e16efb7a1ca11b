#include "simulator/run/run_options.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "common/text/joined.h"
#include "simulator/run/usage_error.h"

namespace nuvrasim {
namespace {

constexpr std::string_view kBanner = "NUVRASIM - Batch runner for the NUVRA processor - version 1.00";

constexpr std::string_view kHelpText =
    "Usage: nuvrasim [OPTION]... FILE[.coe]\n"
    "Run the program ROM image FILE.coe, written by nuvrasm, on a model of the NUVRA\n"
    "processor with no one at the keys: from address 00 until a break, an output, a\n"
    "warning or the step limit. Each port operation is one line on standard output,\n"
    "\"STEP OUTPUT PORT VALUE\" or \"STEP INPUT PORT VALUE\", and the last line tells\n"
    "where and why the run stopped.\n"
    "\n"
    "Symbols:\n"
    "      --log FILE             labels from this listing (default: FILE.log)\n"
    "      --no-log               addresses only\n"
    "Port values:\n"
    "  -i, --input PORT=V[,V]...  values that INPUT reads from PORT, in order\n"
    "      --inputs FILE          lines \"PORT V V ...\", \"#\" starts a comment\n"
    "      --hold PORT=V          what INPUT reads from PORT once its values are used up\n"
    "Stops:\n"
    "  -b, --break LOC            before the instruction at LOC (address or label)\n"
    "      --until-output PORT[=V]  after the first OUTPUT to PORT (of value V)\n"
    "  -n, --max-steps N          after N steps (default 1000000)\n"
    "      --interrupt N          force an interrupt after step N\n"
    "      --interrupt-every N    force an interrupt after every Nth step\n"
    "      --stop-on-warning      at a program counter or stack warning\n"
    "Expectations, checked at the end:\n"
    "      --expect-output PORT=V[,V]...  exactly these values written to PORT\n"
    "      --expect NAME=VALUE    a register (s0..sF, two hex digits) or carry, zero,\n"
    "                             interrupt_enabled (0 or 1) holds VALUE\n"
    "Output:\n"
    "  -t, --trace FILE           one JSON object per step (\"-\": standard output)\n"
    "      --vcd FILE             the run as a VCD waveform (\"-\": standard output)\n"
    "      --stats                steps and clock cycles on standard error\n"
    "      --clock MHZ            with --stats, the time the cycles take at MHZ\n"
    "      --coverage FILE        the source lines and branches run, an lcov tracefile\n"
    "      --profile FILE         steps and cycles by line and routine, callgrind format\n"
    "      --source FILE          the program's source (default: FILE.nvx)\n"
    "      --help                 print this text and exit\n"
    "      --version              print the version line and exit\n"
    "\n"
    "Exit status: 0 stopped at a break or output, or at the step limit when neither\n"
    "was asked for; 1 failure; 2 usage; 3 no value left for an INPUT; 4 the step\n"
    "limit came first; 5 stopped on a warning; 6 an expectation failed.\n"
    "\n"
    "Everything in full: man nuvrasim\n";

enum LongOnly : int {
  kLog = 256,
  kNoLog,
  kInputs,
  kUntilOutput,
  kInterrupt,
  kStopOnWarning,
  kVcd,
  kHold,
  kInterruptEvery,
  kExpectOutput,
  kExpect,
  kStats,
  kClock,
  kSource,
  kCoverage,
  kProfile,
  kHelp,
  kVersion,
};

constexpr option kOptions[] = {
    {"log", required_argument, nullptr, kLog},
    {"no-log", no_argument, nullptr, kNoLog},
    {"input", required_argument, nullptr, 'i'},
    {"inputs", required_argument, nullptr, kInputs},
    {"break", required_argument, nullptr, 'b'},
    {"until-output", required_argument, nullptr, kUntilOutput},
    {"max-steps", required_argument, nullptr, 'n'},
    {"interrupt", required_argument, nullptr, kInterrupt},
    {"stop-on-warning", no_argument, nullptr, kStopOnWarning},
    {"trace", required_argument, nullptr, 't'},
    {"vcd", required_argument, nullptr, kVcd},
    {"hold", required_argument, nullptr, kHold},
    {"interrupt-every", required_argument, nullptr, kInterruptEvery},
    {"expect-output", required_argument, nullptr, kExpectOutput},
    {"expect", required_argument, nullptr, kExpect},
    {"stats", no_argument, nullptr, kStats},
    {"clock", required_argument, nullptr, kClock},
    {"source", required_argument, nullptr, kSource},
    {"coverage", required_argument, nullptr, kCoverage},
    {"profile", required_argument, nullptr, kProfile},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};
// A leading ':' makes a missing argument ':' rather than '?'.
constexpr const char* kShortOptions = ":i:b:n:t:";

[[noreturn]] void refuse(const std::string& text) { throw UsageError(text, UsageError::Hint::TryHelp); }

// The name for messages: 'b' gives "--break" even if "-b" was typed, and a code without a row
// gives the dash and its letter.
std::string longName(int code) {
  for (const option& o : kOptions)
    if (o.name != nullptr && o.val == code) return std::string("--") + o.name;
  return nuvra::joined("-", std::string(1, static_cast<char>(code)));
}

std::string optionAndValue(int code, std::string_view value) { return nuvra::joined(longName(code), " '", value, "'"); }

// Reads a whole unsigned 64-bit number, with no sign, blank or prefix allowed.
std::uint64_t decimalNumber(int code, std::string_view text) {
  std::uint64_t value = 0;
  const bool digitsOnly =
      !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  // This test has to come before from_chars: an empty text would otherwise pass as 0, and "12x"
  // would be reported as too large.
  if (!digitsOnly) refuse(nuvra::joined(optionAndValue(code, text), ": not a decimal number"));
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range || end != text.data() + text.size())
    refuse(nuvra::joined(optionAndValue(code, text), ": too large (at most 18446744073709551615)"));
  return value;
}

// "01=2A" gives port 01 and value 2A. For "01" find returns npos, so the port is the whole text
// and the value stays unset, which matches any value written to that port.
OutputWanted outputWanted(std::string_view text) {
  OutputWanted wanted;
  const std::size_t equals = text.find('=');
  const std::string_view port = text.substr(0, equals);
  if (const auto digits = twoHexDigits(port))
    wanted.port = *digits;
  else
    refuse(nuvra::joined(optionAndValue(kUntilOutput, text), ": port '", port, "' is not two hex digits"));
  // Testing for the sign itself, not for text after it, keeps "01=" from being read as "01" with
  // no value wanted.
  if (equals != std::string_view::npos) {
    const std::string_view value = text.substr(equals + 1);
    wanted.value = twoHexDigits(value);
    if (!wanted.value)
      refuse(nuvra::joined(optionAndValue(kUntilOutput, text), ": value '", value, "' is not two hex digits"));
  }
  return wanted;
}

// A value option that takes one value, given a second time.
template <class T>
void setOnce(std::optional<T>& slot, T value, int code) {
  // The same value twice is refused too: "-n 5 --max-steps 5" is an error.
  if (slot) refuse(nuvra::joined(longName(code), " given twice; it takes one value"));
  slot = std::move(value);
}

// What getopt_long could not take, worded as GNU tools word it. `argument` is the text in
// question.
[[noreturn]] void refuseOption(int result, int optionCode, std::string_view argument) {
  // ':' means a missing argument. A letter code is worded as a long option if it was typed that
  // way: "--break" and "-b" both arrive as 'b', and only the argument's text tells them apart.
  if (result == ':') {
    if (optionCode >= kLog || argument.starts_with("--"))
      refuse(nuvra::joined("option '", longName(optionCode), "' requires an argument"));
    refuse(nuvra::joined("option requires an argument -- '", std::string(1, static_cast<char>(optionCode)), "'"));
  }
  // The options that take no argument all have codes from kLog on, so such a code here means
  // something like "--no-log=x".
  if (optionCode >= kLog) refuse(nuvra::joined("option '", longName(optionCode), "' doesn't allow an argument"));
  if (optionCode != 0) refuse(nuvra::joined("invalid option -- '", std::string(1, static_cast<char>(optionCode)), "'"));
  // A long option that is unknown, or the start of more than one.
  std::string_view name = argument.substr(2, argument.find('=') - 2);
  // Counts the names that the typed text begins, without any "=value": "--v" fits vcd and version,
  // so it is ambiguous, while "--lag" fits none and is unrecognized.
  int matches = 0;
  for (const option& o : kOptions)
    if (o.name != nullptr && std::string_view(o.name).starts_with(name)) ++matches;
  const std::string shown(argument.substr(0, argument.find('=')));
  if (matches > 1) refuse(nuvra::joined("option '", shown, "' is ambiguous"));
  refuse(nuvra::joined("unrecognized option '", shown, "'"));
}

// A file the option reads or writes on its own: "-" is no such file.
std::string fileName(int code, std::string_view value) {
  if (value == "-") refuse(nuvra::joined(optionAndValue(code, value), ": takes the name of a file"));
  return std::string(value);
}

struct Reading {
  RunOptions options;
  std::optional<std::uint64_t> maxSteps;
  std::optional<std::uint64_t> interruptEvery;
  std::optional<std::string> clockText;
};

PortValueList heldValue(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) refuse(nuvra::joined(optionAndValue(kHold, text), ": PORT=V expected"));
  const std::string_view port = text.substr(0, equals);
  const std::string_view value = text.substr(equals + 1);
  PortValueList held;
  if (const auto digits = twoHexDigits(port))
    held.port = *digits;
  else
    refuse(nuvra::joined(optionAndValue(kHold, text), ": port '", port, "' is not two hex digits"));
  if (const auto digits = twoHexDigits(value))
    held.values.push_back(*digits);
  else
    refuse(nuvra::joined(optionAndValue(kHold, text), ": value '", value, "' is not two hex digits"));
  return held;
}

// A decimal number above 0 with an optional fraction ("12", "0.032768"); the number of MHz.
double megahertz(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digitsOnly = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.size() + fraction.size() == 0 || !digitsOnly(whole) || !digitsOnly(fraction) ||
      (point != std::string_view::npos && fraction.empty()))
    refuse(nuvra::joined(optionAndValue(kClock, text), ": not a decimal number of MHz"));
  const double value = std::strtod(std::string(text).c_str(), nullptr);
  if (!(value > 0) || !std::isfinite(value)) refuse(nuvra::joined(optionAndValue(kClock, text), ": must be above 0"));
  return value;
}

// A port or a name that an option takes at most once.
template <class T, class Same>
void addOnce(std::vector<T>& list, T item, Same same, const std::string& twice) {
  for (const T& earlier : list)
    if (same(earlier, item)) refuse(twice);
  list.push_back(std::move(item));
}

void takeOption(int code, std::string_view value, Reading& reading) {
  RunOptions& options = reading.options;
  switch (code) {
    case kLog:
      setOnce(options.logName, std::string(value), code);
      return;
    case kNoLog:
      options.noLog = true;
      return;
    case 'i':
      options.inputs.emplace_back(InlineValues{parseInputOption(value)});
      return;
    case kInputs:
      options.inputs.emplace_back(StimulusFile{std::string(value)});
      return;
    case 'b':
      if (value.empty()) refuse("--break '': neither an address nor a label");
      options.breaks.emplace_back(value);
      return;
    case kUntilOutput: {
      std::optional<OutputWanted>& slot = options.untilOutput;
      setOnce(slot, outputWanted(value), code);
      return;
    }
    case 'n':
      setOnce(reading.maxSteps, decimalNumber(code, value), code);
      return;
    case kInterrupt: {
      const std::uint64_t step = decimalNumber(code, value);
      if (step == 0) refuse(nuvra::joined(optionAndValue(code, value), ": steps count from 1"));
      options.interrupts.push_back(step);
      return;
    }
    case kStopOnWarning:
      options.stopOnWarning = true;
      return;
    case 't':
      setOnce(options.traceName, std::string(value), code);
      return;
    case kVcd:
      setOnce(options.vcdName, std::string(value), code);
      return;
    case kHold: {
      PortValueList held = heldValue(value);
      const std::string twice = nuvra::joined("--hold given twice for port ", std::string_view(held.port.data(), 2));
      addOnce(
          options.holds, std::move(held), [](const auto& a, const auto& b) { return a.port == b.port; }, twice);
      return;
    }
    case kInterruptEvery: {
      const std::uint64_t every = decimalNumber(code, value);
      if (every == 0) refuse(nuvra::joined(optionAndValue(code, value), ": must be at least 1"));
      setOnce(reading.interruptEvery, every, code);
      return;
    }
    case kExpectOutput: {
      OutputExpectation expectation = parseExpectOutput(value);
      const std::string twice =
          nuvra::joined("--expect-output given twice for port ", std::string_view(expectation.port.data(), 2));
      addOnce(
          options.expectedOutputs, std::move(expectation),
          [](const auto& a, const auto& b) { return a.port == b.port; }, twice);
      return;
    }
    case kExpect: {
      StateExpectation expectation = parseExpect(value);
      const std::string twice = nuvra::joined("--expect given twice for ", expectation.name);
      addOnce(
          options.expectedState, std::move(expectation), [](const auto& a, const auto& b) { return a.sameItem(b); },
          twice);
      return;
    }
    case kStats:
      options.stats = true;
      return;
    case kClock:
      options.clockMHz = megahertz(value);
      setOnce(reading.clockText, std::string(value), code);
      return;
    case kSource:
      setOnce(options.sourceName, fileName(code, value), code);
      return;
    case kCoverage:
      setOnce(options.coverageName, fileName(code, value), code);
      return;
    case kProfile:
      setOnce(options.profileName, fileName(code, value), code);
      return;
  }
}

void checkTogether(const RunOptions& options) {
  if (options.logName && options.noLog) refuse("--log and --no-log cannot go together");
  if (options.clockText && !options.stats) refuse("--clock needs --stats, which prints the time");
  if (options.traceName == "-" && options.vcdName == "-")
    refuse("--trace - and --vcd - cannot both write to standard output");
}

}  // namespace

Command parseCommandLine(const std::vector<std::string>& arguments) {
  // getopt_long reorders its vector, so it works on a copy of the pointers.
  std::vector<std::string> texts = arguments;
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(texts.size());

  Reading reading;
  opterr = 0;
  optind = 0;  // a full restart of getopt's scan, for every call
  for (;;) {
    const int result = getopt_long(argc, argv.data(), kShortOptions, kOptions, nullptr);
    if (result == -1) break;
    if (result == kHelp) return {Command::Kind::Help, {}};
    if (result == kVersion) return {Command::Kind::Version, {}};
    if (result == '?' || result == ':') refuseOption(result, optopt, argv[optind - 1]);
    takeOption(result, optarg != nullptr ? optarg : "", reading);
  }

  Command command;
  command.options = std::move(reading.options);
  RunOptions& options = command.options;
  if (reading.maxSteps) options.maxSteps = *reading.maxSteps;
  if (reading.interruptEvery) options.interruptEvery = *reading.interruptEvery;
  options.clockText = std::move(reading.clockText);
  std::sort(options.interrupts.begin(), options.interrupts.end());
  options.interrupts.erase(std::unique(options.interrupts.begin(), options.interrupts.end()), options.interrupts.end());
  checkTogether(options);

  if (optind == argc) refuse("missing program name (the .coe file to run)");
  if (argc - optind > 1)
    refuse(nuvra::joined("one program name expected, but '", argv[optind + 1], "' follows '", argv[optind], "'"));
  options.programName = argv[optind];
  return command;
}

std::string helpText() { return std::string(kHelpText); }

std::string versionText() { return nuvra::joined(kBanner, "\n"); }

}  // namespace nuvrasim
