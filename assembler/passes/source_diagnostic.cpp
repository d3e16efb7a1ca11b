/*
 * Formats one finding as a single line and passes it to the platform at once, nothing being held
 * or sorted; a separate helper flattens a multi-line console block into text that fits such a
 * line.
 */
#include "assembler/passes/source_diagnostic.h"

#include "assembler/passes/source_text.h"

namespace nuvrasm {
namespace {

constexpr std::string_view kErrorOpening = "ERROR - ";

std::string_view severityText(Severity severity) { return severity == Severity::Error ? "error" : "warning"; }

}  // namespace

void writeSourceDiagnostic(Platform& platform, SourcePlace place, Severity severity, std::string_view text) {
  std::string line(place.source);
  line.append(":").append(std::to_string(place.line)).append(": ");
  line.append(severityText(severity)).append(": ").append(text);
  platform.writeDiagnostic(line);
}

std::string messageInOneLine(std::string_view blockText) {
  std::string message;
  while (!blockText.empty()) {
    const std::size_t end = blockText.find('\n');
    const std::string_view line = trimBoth(blockText.substr(0, end));
    // Without a newline the rest is the last line, so removing all of it ends the loop; otherwise
    // end + 1 also drops the newline.
    blockText.remove_prefix(end == std::string_view::npos ? blockText.size() : end + 1);
    if (line.empty()) continue;
    if (!message.empty()) message.push_back(' ');
    message.append(line);
  }
  if (message.starts_with(kErrorOpening)) message.erase(0, kErrorOpening.size());
  return message;
}

}  // namespace nuvrasm
