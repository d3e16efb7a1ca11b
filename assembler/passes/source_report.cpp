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
  held_.push_back({line, kind, std::move(text), {}});
}

void SourceReport::note(std::optional<std::string> hint) {
  if (hint && !held_.empty()) held_.back().notes.push_back(std::move(*hint));
}

std::vector<HeldDiagnostic> SourceReport::takeDiagnostics() {
  std::stable_sort(held_.begin(), held_.end(), [](const Held& a, const Held& b) { return a.line < b.line; });
  return std::exchange(held_, {});
}

void SourceReport::writeDiagnostics() {
  std::stable_sort(held_.begin(), held_.end(), [](const Held& a, const Held& b) { return a.line < b.line; });
  std::size_t errors = 0;
  for (const Held& entry : held_) {
    if (entry.kind == DiagnosticKind::Error && ++errors > kMaxErrors) {
      const std::size_t at = kTooManyErrors.find("{}");
      platform_.writeDiagnostic(std::string(source_) + std::string(kTooManyErrors.substr(0, at)) +
                                std::to_string(kMaxErrors) + std::string(kTooManyErrors.substr(at + 2)));
      break;
    }
    const std::string place = std::string(source_) + ":" + std::to_string(entry.line) + ":";
    platform_.writeSourceDiagnostic(place, entry.kind, entry.text);
    for (const std::string& note : entry.notes) platform_.writeSourceDiagnostic(place, DiagnosticKind::Note, note);
  }
  held_.clear();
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
  if (message.starts_with(kErrorOpening)) message.erase(0, kErrorOpening.size());
  return message;
}

}  // namespace nuvrasm
