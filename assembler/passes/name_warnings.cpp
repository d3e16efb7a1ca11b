#include "assembler/passes/name_warnings.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "assembler/passes/source_text.h"
#include "common/text/ascii_case.h"
#include "common/text/hex_digits.h"

namespace nuvrasm {
namespace {

// What an operand with the name's text is taken for, or "" when it is taken for a name.
std::string readAsOtherThanName(std::string_view name) {
  if (name.size() != 2) return {};
  const char first = nuvra::upperCase(name[0]);
  const char second = nuvra::upperCase(name[1]);
  if (nuvra::isHexDigit(first) && nuvra::isHexDigit(second)) return std::string("the number ") + first + second;
  if (first == 'S' && nuvra::isHexDigit(second)) return std::string("register s") + second;
  return {};
}

void warnIfUnreachable(std::string_view what, std::string_view name, std::size_t line, RowPart part,
                       SourceReport& report) {
  const std::string readAs = readAsOtherThanName(name);
  if (readAs.empty()) return;
  report.warning(line, std::string(what) + " '" + std::string(name) + "' is read as " + readAs +
                           " in an operand, so no operand can refer to it");
  report.about(part);
}

// "3", "3 and 7", "3, 5 and 7".
std::string lineList(const std::vector<std::size_t>& lines) {
  std::string list;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) list += i + 1 == lines.size() ? " and " : ", ";
    list += std::to_string(lines[i]);
  }
  return list;
}

// For every row, the row before it with the same label (0 for none); and for every label the
// last row that carries it.
class LabelRows {
 public:
  explicit LabelRows(const LineTable& lines) : lines_(lines) {
    for (std::size_t number = 1; number <= lines.rows(); ++number) {
      const std::string_view label = lines.row(number).label;
      if (label.empty()) continue;
      const auto [last, isFirst] = lastRow_.try_emplace(label, number);
      previous_[number] = isFirst ? 0 : last->second;
      last->second = number;
    }
  }

  // The lines of the earlier rows with the row's label, first to last; none unless the row is
  // the last to carry it.
  std::vector<std::size_t> earlierLines(std::size_t number) const {
    std::vector<std::size_t> lines;
    const std::string_view label = lines_.row(number).label;
    if (label.empty() || lastRow_.at(label) != number) return lines;
    for (std::size_t row = previous_[number]; row != 0; row = previous_[row])
      lines.insert(lines.begin(), lines_.row(row).lineNumber);
    return lines;
  }

 private:
  const LineTable& lines_;
  std::array<std::size_t, LineTable::kCapacity + 1> previous_{};
  std::unordered_map<std::string_view, std::size_t> lastRow_;
};

}  // namespace

void warnAboutNames(const Assembly& assembly, SourceReport& report) {
  const LineTable& lines = assembly.lines;
  const LabelRows labelRows(lines);
  for (std::size_t number = 1; number <= lines.rows(); ++number) {
    const SourceLine& row = lines.row(number);
    const std::size_t line = row.lineNumber;
    const std::string_view label = row.label;
    if (!label.empty()) {
      if (const auto earlier = labelRows.earlierLines(number); !earlier.empty()) {
        report.warning(line, "label '" + std::string(label) + "' is also on line" + (earlier.size() > 1 ? "s " : " ") +
                                 lineList(earlier) + "; operands refer to this last one");
        report.about(RowPart::Label);
      }
      warnIfUnreachable("label", label, line, RowPart::Label, report);
    }
    if (row.keyword == Keyword::Constant) {
      warnIfUnreachable("CONSTANT name", trimBoth(row.operand1), line, RowPart::Operand1, report);
    }
  }
}

}  // namespace nuvrasm
