#include "assembler/passes/interrupt_warning.h"

#include <string>
#include <string_view>

#include "assembler/passes/keywords.h"

namespace nuvrasm {
namespace {

constexpr std::string_view kInterruptAddress = "FF";
constexpr std::string_view kWarning =
    "ENABLE INTERRUPT with no instruction at address FF, where an interrupt starts: it would run the word 0000 "
    "there";

// A row that takes a program address: an instruction, or a faulty row whose keyword was not
// recognised, which takes an instruction's place.
bool takesAnAddress(const SourceLine& row) {
  return isMnemonic(row.keyword) || (row.faulty && row.keyword == Keyword::None);
}

}  // namespace

void warnAboutInterruptVector(const Assembly& assembly, SourceReport& report) {
  const LineTable& lines = assembly.lines;
  const SourceLine* firstEnable = nullptr;
  for (std::size_t number = 1; number <= lines.rows(); ++number) {
    const SourceLine& row = lines.row(number);
    if (takesAnAddress(row) && row.address == kInterruptAddress) return;
    if (firstEnable == nullptr && row.keyword == Keyword::Enable && !row.faulty) firstEnable = &row;
  }
  if (firstEnable == nullptr) return;
  report.warning(firstEnable->lineNumber, std::string(kWarning));
  report.about(RowPart::Keyword);
}

}  // namespace nuvrasm
