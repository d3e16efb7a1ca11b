#pragma once
// What passes 1 to 3 report, and when. The console shows the passes' lines up to the end of the
// row of the run's first source error, the one the console reports; the passes then go on
// checking the rest of the source with the console shut, for the diagnostics alone, so that
// one run names every faulty row. The diagnostics lines about the source ("SOURCE:LINE: error:
// TEXT", warnings, and notes that explain the line before them) are held until the checking is
// over and then written in line order, at most kMaxErrors errors, among them always the one the
// console shows.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/platform/platform.h"

namespace nuvrasm {

// The part of its row a diagnostic is about, for front ends that point at it (RowSpans); Line
// for the row as a whole.
enum class RowPart { Line, Label, Keyword, Operand1, Operand2 };

// One diagnostic about the source, as held until the checking is over.
struct HeldDiagnostic {
  std::size_t line;
  DiagnosticKind kind;
  std::string text;
  std::vector<std::string> notes;
  RowPart part = RowPart::Line;
  bool shownOnConsole = false;  // the run's first error, whose block the console shows
};

class SourceReport {
 public:
  static constexpr std::size_t kMaxErrors = 50;

  // `source` names the source in every line, as it was opened.
  SourceReport(Platform& platform, std::string_view source) : platform_(platform), source_(source) {}

  // One console line; dropped once the console is shut.
  void writeLine(std::string_view line) {
    if (consoleOpen_) platform_.writeLine(line);
  }
  bool consoleOpen() const { return consoleOpen_; }
  // At the end of the row whose error the console shows: the run ends there on the console.
  void shutConsole() { consoleOpen_ = false; }
  // For console text that only a row with the console open prints (an error block, the
  // too-many-lines block).
  Platform& platform() { return platform_; }

  void error(std::size_t line, std::string text) { hold(line, DiagnosticKind::Error, std::move(text)); }
  void warning(std::size_t line, std::string text) { hold(line, DiagnosticKind::Warning, std::move(text)); }
  // A note on the error or warning added last; nothing when there is no hint.
  void note(std::optional<std::string> hint);
  // The part of its row that the error or warning added last is about.
  void about(RowPart part) {
    if (!held_.empty()) held_.back().part = part;
  }

  // Writes the held lines in line order (the lines of one source line in the order they came)
  // and forgets them. Of more than kMaxErrors errors, the console's and the first
  // kMaxErrors - 1 others are written, then one line says that the rest are not shown.
  void writeDiagnostics();
  // Instead of writing them: every held diagnostic, in line order, without the bound, and
  // forgets them.
  std::vector<HeldDiagnostic> takeDiagnostics();

 private:
  using Held = HeldDiagnostic;
  void hold(std::size_t line, DiagnosticKind kind, std::string text);

  Platform& platform_;
  std::string_view source_;
  bool consoleOpen_ = true;
  bool errorHeld_ = false;
  std::vector<Held> held_;
};

// A console block's message as one diagnostics text: its lines trimmed of blanks and joined by
// one blank, without the "ERROR - " that opens it.
std::string messageInOneLine(std::string_view blockText);

}  // namespace nuvrasm
