#pragma once
// Pass 5's first step: the InstructionWord of one row, as four upper-case hex digits built as
// text from the encoding tables. A pure function of the row and the two tables; it has no
// failure path, since passes 1 to 3 let only encodable rows through.

#include <string>
#include <string_view>
#include <unordered_map>

#include "source_tables.h"

namespace nuvrasm {

// The value of a label operand: every constant, then every row, compared exactly; each match
// replaces the value found so far, so the last one wins. "" when nothing matches.
std::string labelValue(const std::string& label, const LineTable& lines, const ConstantTable& constants);

// The row's word, or "" for a directive, a label-only row or a comment row.
// The values of all labels at once, for encoding a whole program: the same results as
// labelValue, found by name instead of by a scan of both tables. Holds views into the tables,
// which must not change while it is used.
class LabelValues {
 public:
  LabelValues(const LineTable& lines, const ConstantTable& constants);
  std::string_view value(std::string_view label) const;

 private:
  // Every constant and every labelled row, and the empty name.
  std::unordered_map<std::string_view, const std::string*> values_;
};

std::string encodeInstruction(const SourceLine& row, const LineTable& lines, const ConstantTable& constants);
std::string encodeInstruction(const SourceLine& row, const LabelValues& labels);

}  // namespace nuvrasm
