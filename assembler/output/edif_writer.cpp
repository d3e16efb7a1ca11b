#include "assembler/output/edif_writer.h"

#include <algorithm>
#include <array>

#include "assembler/output/name_in_file.h"
#include "assembler/output/text_output.h"
#include "assembler/passes/line_counter.h"
#include "assembler/passes/line_end_scan.h"
#include "assembler/platform/fatal_error.h"
#include "common/text/hex_digits.h"
#include "common/text/line_bound.h"

namespace nuvrasm {
namespace {

constexpr std::string_view kNameMarker = "PROGROM";
constexpr std::string_view kInitMarker = "INIT_0";
constexpr std::size_t kWordsPerString = kProgramMemoryWords / kInitStrings;

// Reads the template a line at a time; CR and LF each end a line, 1A ends the template. The
// bytes are taken in blocks and scanned for the next line end.
class TemplateReader {
 public:
  TemplateReader(InputFile& file, const std::string& name) : file_(file), name_(name) {}

  // The next line without its line end, into `line`; the template ending before it is
  // Unexpected 62.
  void readLine(std::string& line) {
    line.clear();
    for (;;) {
      if (!available()) throw endedInsideLine(line);
      const std::string_view rest = unread();
      const std::size_t length = lengthBeforeLineEnd(rest);
      if (line.size() + length > nuvra::kLineBound)
        throw FatalError::outOfMemory().about(name_).because(nuvra::lineOverTheBound(lines_.current()));
      line += rest.substr(0, length);
      next_ += length;
      if (length != rest.size() && rest[length] != kEndOfText) {
        lines_.passLineEnd(rest[length], line.size());
        ++next_;  // the line end belongs to no line
        return;
      }
    }
  }

  bool atEnd() { return !available(); }

 private:
  FatalError failureAtLine(FatalError failure, const std::string& what) const {
    return failure.about(name_).because("line " + std::to_string(lines_.current()) + " " + what);
  }
  FatalError endedInsideLine(const std::string& line) const {
    FatalError failure = FatalError::unexpected(code::kReadPastEnd);
    if (line.empty() && lines_.current() == 1) return failure.about(name_).because("the file is empty");
    return failureAtLine(failure, "has no line end");
  }

  // Whether a byte of the template is there: false at the end of the file and at 1A.
  bool available() {
    if (ended_) return false;
    if (next_ == filled_) {
      next_ = 0;
      filled_ = std::min(file_.read(buffer_.data(), buffer_.size()), buffer_.size());
    }
    ended_ = filled_ == 0 || unread().front() == kEndOfText;
    return !ended_;
  }
  // The bytes of the block not yet taken.
  std::string_view unread() const { return std::string_view(buffer_.data(), filled_).substr(next_); }

  InputFile& file_;
  const std::string& name_;
  LineCounter lines_;
  bool ended_ = false;
  std::array<char, 4096> buffer_;
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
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
