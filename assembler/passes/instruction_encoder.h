#pragma once
// Pass 5's first step: the InstructionWord of one row, as four upper-case hex digits built as
// text from the encoding tables. A pure function of the row and the two tables; it has no
// failure path, since passes 1 to 3 let only encodable rows through.

#include <string>
#include <string_view>
#include <unordered_map>

#include "assembler/passes/source_tables.h"

namespace nuvrasm {

// The values of all labels, for encoding a whole program: the value of a label operand is that
// of every constant, then every row, compared exactly, where each match replaces the value
// found so far, so the last one wins; "" when nothing matches. Found once by name, not by a
// scan of both tables for each operand. Holds views into the tables, which must not change
// while it is used.
class LabelValues {
 public:
  LabelValues(const LineTable& lines, const ConstantTable& constants);
  std::string_view value(std::string_view label) const;

 private:
  // Every constant and every labelled row, and the empty name.
  std::unordered_map<std::string_view, const std::string*> values_;
};

// The row's word, or "" for a directive, a label-only row or a comment row.
std::string encodeInstruction(const SourceLine& row, const LabelValues& labels);

}  // namespace nuvrasm
