#include "language_server/ide/rename.h"

#include "assembler/passes/keywords.h"
#include "assembler/passes/source_text.h"
#include "common/text/ascii_case.h"
#include "common/text/hex_digits.h"
#include "language_server/ide/instruction_help.h"

namespace nuvrals {
namespace {

constexpr std::string_view kInterruptWord = "INTERRUPT";
constexpr std::string_view kNoName = "there is no label or CONSTANT name here to rename";

std::string quoted(std::string_view name) {
  std::string text(1, '\'');
  text.append(name);
  text.push_back('\'');
  return text;
}

}  // namespace

std::string renameRefusal(const Analysis& analysis, const NameAt& name, std::string_view newName) {
  if (newName.empty() || nuvrasm::firstNonLabelCharacter(newName) != std::string_view::npos) {
    return quoted(newName) +
           " is not a valid label: a label has only the letters a to z and A to Z, the digits 0 to 9 and underscore";
  }
  const std::string upper = nuvra::upperCased(newName);
  if (upper.size() == 2 && nuvra::isHexDigit(upper[0]) && nuvra::isHexDigit(upper[1])) {
    return quoted(newName) + " is two hex digits, which an operand reads as a number";
  }
  if (upper.size() == 2 && upper[0] == 'S' && nuvra::isHexDigit(upper[1])) {
    return quoted(newName) + " is the register s" + upper[1];
  }
  for (const nuvrasm::KeywordEntry& keyword : nuvrasm::kKeywords) {
    if (upper == keyword.name) return quoted(newName) + " is the keyword " + std::string(keyword.name);
  }
  // The words that stand as operands: "JUMP NZ" with a label NZ reads as a jump missing its target.
  for (const ConditionHelp& condition : kConditionHelp) {
    if (upper == condition.name) return quoted(newName) + " is the condition " + std::string(condition.name);
  }
  if (upper == kInterruptWord) return quoted(newName) + " is the keyword " + std::string(kInterruptWord);
  if (newName != name.name) {
    if (const std::optional<NameKind> kind = kindOfName(analysis, newName)) {
      return quoted(newName) + " is already the name of a " + (*kind == NameKind::Label ? "label" : "CONSTANT");
    }
  }
  return {};
}

Rename renameAt(const Analysis& analysis, TextPoint point, std::string_view newName) {
  const std::optional<NameAt> name = nameAt(analysis, point);
  if (!name) return {{}, std::string(kNoName)};
  if (std::string refusal = renameRefusal(analysis, *name, newName); !refusal.empty()) return {{}, std::move(refusal)};
  const NamePlaces places = placesOf(analysis, name->name, name->kind);
  Rename rename;
  for (const TextRange& range : places.declarations) rename.edits.push_back({range, std::string(newName)});
  for (const TextRange& range : places.uses) rename.edits.push_back({range, std::string(newName)});
  return rename;
}

}  // namespace nuvrals
