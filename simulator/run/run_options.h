#pragma once
// nuvrasim's command line, GNU style (getopt_long; "--" ends the options): every option value
// checked as it is read, so a bad one stops the run before anything is loaded. Labels given to
// --break are kept as text until the listing is read.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "simulator/run/expectations.h"
#include "simulator/run/port_values.h"

namespace nuvrasim {

inline constexpr std::uint64_t kDefaultMaxSteps = 1'000'000;

// --until-output PORT[=V]
struct OutputWanted {
  ByteText port{};
  std::optional<ByteText> value;
};

// Where a -i or --inputs option puts its values, in command-line order.
struct InlineValues {
  PortValueList list;
};
struct StimulusFile {
  std::string name;  // "-" for standard input
};
using InputSource = std::variant<InlineValues, StimulusFile>;

struct RunOptions {
  std::string programName;             // as typed
  std::optional<std::string> logName;  // --log FILE
  bool noLog = false;
  std::vector<InputSource> inputs;
  std::vector<std::string> breaks;  // LOC as typed: two hex digits or a label
  std::optional<OutputWanted> untilOutput;
  std::uint64_t maxSteps = kDefaultMaxSteps;
  std::vector<std::uint64_t> interrupts;  // steps from 1, ascending, each once
  std::uint64_t interruptEvery = 0;       // --interrupt-every N; 0 for none
  std::vector<PortValueList> holds;       // --hold PORT=V: one value each, one per port
  bool stopOnWarning = false;
  std::optional<std::string> traceName;  // "-" for standard output
  std::optional<std::string> vcdName;
  std::vector<OutputExpectation> expectedOutputs;  // one per port
  std::vector<StateExpectation> expectedState;     // one per register or flag
  bool stats = false;
  std::optional<std::string> clockText;  // --clock MHZ as typed
  double clockMHz = 0;
  std::optional<std::string> sourceName;    // --source FILE
  std::optional<std::string> coverageName;  // --coverage FILE
  std::optional<std::string> profileName;   // --profile FILE

  // Coverage or a profile asks for the source (a profile does without one).
  bool readsSource() const { return sourceName || coverageName || profileName; }
};

struct Command {
  enum class Kind { Run, Help, Version };
  Kind kind = Kind::Run;
  RunOptions options;
};

// `arguments` as main gets them, the program's own name first. Throws UsageError.
Command parseCommandLine(const std::vector<std::string>& arguments);

// The answers to --help and --version, for standard output.
std::string helpText();
std::string versionText();

}  // namespace nuvrasim
