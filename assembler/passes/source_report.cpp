#include "assembler/passes/source_report.h"

#include <algorithm>
#include <utility>

#include "assembler/passes/source_text.h"

namespace nuvrasm {
namespace {

constexpr std::string_view kErrorOpening = "ERROR - ";
constexpr std::string_view kTooManyErrors = ": too many errors; the first {} are shown";

}  // namespace

void SourceReport::hold(std::size_t line, DiagnosticKind kind, std::string text) {
  // The first error held is the one the console shows: the run meets the rows in order.
  const bool shownOnConsole = kind == DiagnosticKind::Error && !errorHeld_;
  if (kind == DiagnosticKind::Error) errorHeld_ = true;
  held_.push_back({line, kind, std::move(text), {}, RowPart::Line, shownOnConsole});
}

void SourceReport::note(std::optional<std::string> hint) {
  if (hint && !held_.empty()) held_.back().notes.push_back(std::move(*hint));
}

std::vector<HeldDiagnostic> SourceReport::takeDiagnostics() {
  std::stable_sort(held_.begin(), held_.end(), [](const Held& a, const Held& b) { return a.line < b.line; });
  errorHeld_ = false;
  return std::exchange(held_, {});
}

// In line order; beyond kMaxErrors errors the rest are left out, all but the console's error,
// which stays in its place with at most kMaxErrors - 1 others.
void SourceReport::writeDiagnostics() {
  std::stable_sort(held_.begin(), held_.end(), [](const Held& a, const Held& b) { return a.line < b.line; });
  const std::size_t errors = static_cast<std::size_t>(
      std::count_if(held_.begin(), held_.end(), [](const Held& h) { return h.kind == DiagnosticKind::Error; }));
  const bool consoleErrorHeld = std::any_of(held_.begin(), held_.end(), [](const Held& h) { return h.shownOnConsole; });
  // The other errors that may be written beside the console's.
  const std::size_t othersShown = errors <= kMaxErrors ? errors : kMaxErrors - (consoleErrorHeld ? 1 : 0);
  std::size_t others = 0;
  bool cut = false;
  for (const Held& entry : held_) {
    if (!entry.shownOnConsole) {
      if (entry.kind == DiagnosticKind::Error && ++others > othersShown) cut = true;
      if (cut) continue;
    }
    const std::string place = std::string(source_) + ":" + std::to_string(entry.line) + ":";
    platform_.writeSourceDiagnostic(place, entry.kind, entry.text);
    for (const std::string& note : entry.notes) platform_.writeSourceDiagnostic(place, DiagnosticKind::Note, note);
  }
  if (cut) {
    const std::size_t at = kTooManyErrors.find("{}");
    platform_.writeDiagnostic(std::string(source_) + std::string(kTooManyErrors.substr(0, at)) +
                              std::to_string(kMaxErrors) + std::string(kTooManyErrors.substr(at + 2)));
  }
  held_.clear();
  errorHeld_ = false;
}

std::string messageInOneLine(std::string_view blockText) {
  std::string message;
  while (!blockText.empty()) {
    const std::size_t end = blockText.find('\n');
    const std::string_view line = trimBoth(blockText.substr(0, end));
    blockText.remove_prefix(end == std::string_view::npos ? blockText.size() : end + 1);
    if (line.empty()) continue;
    if (!message.empty()) message.push_back(' ');
    message.append(line);
  }
  // Tested after joining, so blank lines before the opening do not hide it: "\nERROR - Bad\n
  // label" gives "Bad label".
  if (message.starts_with(kErrorOpening)) message.erase(0, kErrorOpening.size());
  return message;
}

}  // namespace nuvrasm
