#include "assembler/output/edif_writer.h"

#include <optional>
#include <string_view>

#include "assembler/output/name_in_file.h"
#include "assembler/output/text_output.h"
#include "assembler/platform/fatal_error.h"
#include "common/files/line_splitter.h"
#include "common/text/hex_digits.h"

namespace nuvrasm {
namespace {

constexpr std::string_view kNameMarker = "PROGROM";
constexpr std::string_view kInitMarker = "INIT_0";
constexpr std::size_t kWordsPerString = kProgramMemoryWords / kInitStrings;

// Reads the template a line at a time; CR and LF each end a line, 1A ends the template.
class TemplateReader {
 public:
  TemplateReader(InputFile& file, const std::string& name)
      : name_(name), input_(file, kReadBlock), lines_(input_, rules(name_)) {}

  // The next line without its line end, into `line`; the template ending before it is
  // Unexpected 62.
  void readLine(std::string& line) {
    const std::optional<nuvra::LineSplitter::Line> taken = lines_.next();
    line.assign(taken ? taken->text : std::string_view{});
    if (!taken || !taken->hadLineEnd) throw endedInsideLine(line);
  }

  bool atEnd() { return lines_.atEnd(); }

 private:
  static nuvra::LineRules rules(const std::string& name) {
    nuvra::LineRules rules = nuvra::kEditorLines;
    rules.fileName = name;
    return rules;
  }
  FatalError endedInsideLine(const std::string& line) const {
    FatalError failure = FatalError::unexpected(code::kReadPastEnd).about(name_);
    if (line.empty() && lines_.lineNumber() == 1) return failure.because("the file is empty");
    return failure.because("line " + std::to_string(lines_.lineNumber()) + " has no line end");
  }

  const std::string& name_;
  nuvra::InputBuffer input_;
  nuvra::LineSplitter lines_;
};

void fillInitString(std::string& line, std::size_t markerAt, const InitStrings& strings) {
  const std::size_t selectorAt = markerAt + kInitMarker.size();
  if (selectorAt >= line.size()) return;
  if (!nuvra::isHexDigit(line[selectorAt])) return;
  const int selector = nuvra::hexDigitValue(line[selectorAt]);
  const std::size_t open = line.find('"', selectorAt + 1);
  if (open == std::string::npos) return;
  const std::size_t close = line.find('"', open + 1);
  if (close == std::string::npos) return;
  line.replace(open + 1, close - open - 1, strings[static_cast<std::size_t>(selector)]);
}

// The template of the current directory, so that a project's own wins; else the one installed
// with the program; else the local name, whose absence gives the missing-template block.
std::string findTemplate(Platform& platform) {
  const std::string local(kTemplateFileName);
  if (platform.exists(local)) return local;
  const std::string programDirectory = platform.programDirectory();
  if (programDirectory.empty()) return local;
  std::string installed = programDirectory + std::string(kInstalledTemplateDirectory) + local;
  return platform.exists(installed) ? installed : local;
}

// A template that cannot be found is the data file's block, not the source's.
std::unique_ptr<InputFile> openTemplate(const std::string& name, Platform& platform) {
  try {
    return platform.openInput(name);
  } catch (FatalError& failure) {
    failure.ofInput(nuvra::InputKind::Data);
    throw;
  }
}

}  // namespace

InitStrings initStrings(const ProgramMemoryText& memory) {
  InitStrings strings;
  for (std::size_t b = 0; b < kInitStrings; ++b) {
    for (std::size_t p = kWordsPerString; p-- > 0;) strings[b] += memory.at(b * kWordsPerString + p);  // highest first
  }
  return strings;
}

void fillEdifLine(std::string& line, const std::string& baseName, const InitStrings& strings) {
  if (const std::size_t at = line.find(kNameMarker); at != std::string::npos)
    line.replace(at, kNameMarker.size(), baseName);
  // Lines without a digit after the marker or without two quotes after it are copied unchanged.
  if (const std::size_t at = line.find(kInitMarker); at != std::string::npos) fillInitString(line, at, strings);
}

void writeEdif(const Assembly& assembly, const ProgramMemoryText& memory, Platform& platform) {
  const InitStrings strings = initStrings(memory);
  const std::string designName = edifIdentifier(assembly.baseName);
  const std::string templateName = findTemplate(platform);
  auto input = openTemplate(templateName, platform);
  auto output = platform.createOutput(assembly.baseName + ".edn");
  TemplateReader reader(*input, templateName);
  std::string line;  // one buffer for every line
  do {
    reader.readLine(line);
    fillEdifLine(line, designName, strings);
    endAndWriteLine(*output, line);
  } while (!reader.atEnd());
  output->close();
}

}  // namespace nuvrasm
