#pragma once
// The tests write rows as a reader of the listing does: a keyword by its text, an operand kind
// by the form it stands for ("k", "sY", "(sY)", "label"; "" for none).

#include <string_view>

#include "assembler/passes/keywords.h"
#include "assembler/passes/source_tables.h"

namespace nuvrasm_test {

// The keyword of exactly this text; None for any other text.
inline nuvrasm::Keyword keywordNamed(std::string_view name) {
  for (const nuvrasm::KeywordEntry& entry : nuvrasm::kKeywords)
    if (entry.name == name) return entry.keyword;
  return nuvrasm::Keyword::None;
}

inline nuvrasm::OperandKind operandKindNamed(std::string_view form) {
  using nuvrasm::OperandKind;
  if (form == "k") return OperandKind::Constant;
  if (form == "sY") return OperandKind::Register;
  if (form == "(sY)") return OperandKind::PortRegister;
  if (form == "label") return OperandKind::Label;
  return OperandKind::None;
}

}  // namespace nuvrasm_test
