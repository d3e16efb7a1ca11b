#pragma once
// Hints for the mistakes newcomers make most, each the text of one note line after the error
// it explains: a number that is not two hex digits, a register written the way other
// processors name theirs, a keyword one or two letters away from a real one, a name that differs
// only in case from a declared one. Each gives no hint where none is sure.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nuvrasm {

// For a constant, port or address text that reads as a number but is not two hex digits
// ("1", "0x55", "255", "1FF", "$55", "55h"); the two-digit form is named where it is sure.
std::optional<std::string> numberHint(std::string_view written);

// For a text that is meant as a register but is none ("r0", "R5", "s10", "sG").
std::optional<std::string> registerHint(std::string_view written);

// For an instruction text whose keyword was not recognised ("LAOD s0, 05"): the one keyword
// closest to its first word, when it is one or two letters away and no other is as close.
std::optional<std::string> keywordHint(std::string_view instructionText);

// For an undeclared name: the one declared name that differs from it only in case.
std::optional<std::string> caseHint(std::string_view name, std::span<const std::string_view> declared);

}  // namespace nuvrasm
