#pragma once
// What each keyword does, in one line, and the operand forms it takes: for hover and completion.
// Also the conditions and registers as completion offers them.

#include <array>
#include <string_view>

#include "assembler/passes/keywords.h"

namespace nuvrals {

struct KeywordHelp {
  std::string_view forms;    // "ADD sX, kk | ADD sX, sY"
  std::string_view summary;  // what it does
};

// The keyword's help; the caller has checked that it is not None.
const KeywordHelp& helpFor(nuvrasm::Keyword keyword);

struct ConditionHelp {
  std::string_view name;
  std::string_view meaning;
};
inline constexpr std::array<ConditionHelp, 4> kConditionHelp{{
    {"Z", "if ZERO is set"},
    {"NZ", "if ZERO is clear"},
    {"C", "if CARRY is set"},
    {"NC", "if CARRY is clear"},
}};

}  // namespace nuvrals
