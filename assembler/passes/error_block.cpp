/*
 * Fills the values into an error text once, then reports it twice: as a single message for the
 * diagnostics and, while the console is open, as a block of separate lines there.
 */
#include "assembler/passes/error_block.h"

#include <string>

#include "common/failure/contact_lines.h"

namespace nuvrasm {
namespace {

constexpr std::string_view kClosingLine = "Please correct and try again.";
constexpr std::string_view kPlaceholder = "{}";
constexpr std::string_view kSendNvxFile = "                  please send your NVX file to:-";
constexpr std::size_t kRequestIndent = 24;

}  // namespace

// Values are used in order, and inserted text is not searched again, so a label containing "{}"
// stays intact. Surplus placeholders remain in the result; surplus values are dropped.
std::string fillPlaceholders(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string result;
  auto value = values.begin();
  for (std::size_t at = text.find(kPlaceholder); at != std::string_view::npos && value != values.end();
       at = text.find(kPlaceholder)) {
    result.append(text.substr(0, at)).append(*value++);
    text.remove_prefix(at + kPlaceholder.size());
  }
  return result.append(text);
}

void writeTextLines(Platform& platform, std::string_view text) {
  for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
    platform.writeLine(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  // What follows the last line feed is written even when empty: "a\nb" gives two lines, and so
  // does "a\n".
  platform.writeLine(text);
}

void writeErrorBlock(SourceReport& report, std::size_t line, std::string_view text,
                     std::initializer_list<std::string_view> values, LeadingEmptyLine leading) {
  const std::string filled = fillPlaceholders(text, values);
  report.error(line, messageInOneLine(filled));
  // The error is recorded before this test, so rows checked after the console has shut still reach
  // the diagnostics.
  if (!report.consoleOpen()) return;
  if (leading == LeadingEmptyLine::Yes) report.writeLine("");
  writeTextLines(report.platform(), filled);
  report.writeLine(kClosingLine);
}

void writeSendNvxFileRequest(Platform& platform) {
  platform.writeLine(kSendNvxFile);
  platform.writeLine("");
  for (const std::string& line : nuvra::contactLines(kRequestIndent)) platform.writeLine(line);
  platform.writeLine("");
}

}  // namespace nuvrasm
