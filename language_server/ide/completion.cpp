#include "language_server/ide/completion.h"

#include <algorithm>
#include <set>

#include "assembler/passes/source_text.h"
#include "common/text/ascii_case.h"
#include "common/text/hex_digits.h"
#include "language_server/ide/instruction_help.h"

namespace nuvrals {
namespace {

using nuvrasm::Keyword;
using nuvrasm::KeywordGroup;

// The keyword the instruction text begins with, as pass 1 recognises it, or None.
Keyword keywordBeginning(std::string_view text) {
  for (const nuvrasm::KeywordEntry& entry : nuvrasm::kKeywords) {
    if (text.size() < entry.name.size()) continue;
    if (nuvra::upperCased(text.substr(0, entry.name.size())) == entry.name) return entry.keyword;
  }
  return Keyword::None;
}

void addKeywords(std::vector<Completion>& items) {
  for (const nuvrasm::KeywordEntry& entry : nuvrasm::kKeywords) {
    items.push_back({std::string(entry.name), CompletionKind::Keyword, std::string(helpFor(entry.keyword).forms)});
  }
}

void addRegisters(std::vector<Completion>& items, bool asPort) {
  for (const char digit : nuvra::kHexDigits) {
    const std::string name = std::string("s") + digit;
    items.push_back({asPort ? "(" + name + ")" : name, CompletionKind::Register,
                     asPort ? "the port whose number register " + name + " holds" : "register " + name});
  }
}

void addConditions(std::vector<Completion>& items) {
  for (const ConditionHelp& condition : kConditionHelp) {
    items.push_back({std::string(condition.name), CompletionKind::Condition, std::string(condition.meaning)});
  }
}

struct Word {
  std::string_view text;
  std::string_view detail;
};

void addWords(std::vector<Completion>& items, std::initializer_list<Word> words) {
  for (const Word& word : words)
    items.push_back({std::string(word.text), CompletionKind::Keyword, std::string(word.detail)});
}

// Every label once, with its address, and every CONSTANT name with its value.
void addNames(std::vector<Completion>& items, const Analysis& analysis) {
  std::set<std::string> seen;
  for (std::size_t number = analysis.rows(); number >= 1; --number) {  // the last row of a label gives its address
    const nuvrasm::SourceLine& row = analysis.row(number);
    if (!row.label.empty() && seen.insert(row.label).second) {
      items.push_back({row.label, CompletionKind::Label,
                       row.address == "  " ? std::string("label, no address") : "label, address " + row.address});
    }
  }
  for (std::size_t number = 1; number <= analysis.rows(); ++number) {
    const nuvrasm::SourceLine& row = analysis.row(number);
    if (row.keyword != Keyword::Constant) continue;
    const std::string name(analysis.textOf(row, row.spans.operand1));
    if (name.empty() || !seen.insert(name).second) continue;
    items.push_back(
        {name, CompletionKind::Constant, "CONSTANT = " + nuvra::upperCased(analysis.textOf(row, row.spans.operand2))});
  }
}

}  // namespace

std::vector<Completion> completionsAt(const Analysis& analysis, TextPoint point) {
  std::string_view before = analysis.lines().line(point.line);
  before = before.substr(0, std::min(point.column, before.size()));
  if (before.find(';') != std::string_view::npos) return {};
  if (const std::size_t colon = before.find(':'); colon != std::string_view::npos) before.remove_prefix(colon + 1);
  const std::string_view instruction = nuvrasm::trimStart(before);

  std::vector<Completion> items;
  const std::size_t wordEnd = instruction.find_first_of(" \t");
  if (wordEnd == std::string_view::npos) {
    addKeywords(items);
    return items;
  }
  const Keyword keyword = keywordBeginning(instruction);
  if (keyword == Keyword::None) return items;
  const std::string_view operands = instruction.substr(nuvrasm::keywordText(keyword).size());
  const bool second = operands.find(',') != std::string_view::npos;
  switch (nuvrasm::entryOf(keyword).group) {
    case KeywordGroup::Flow:
      if (!second) addConditions(items);
      addNames(items, analysis);
      break;
    case KeywordGroup::Return:
      if (!second) addConditions(items);
      break;
    case KeywordGroup::ReturnFromInterrupt:
      if (!second)
        addWords(items, {{"ENABLE", "interrupts enabled on return"}, {"DISABLE", "interrupts disabled on return"}});
      break;
    case KeywordGroup::InterruptControl:
      if (!second) addWords(items, {{"INTERRUPT", "the interrupt input"}});
      break;
    case KeywordGroup::Shift:
      if (!second) addRegisters(items, false);
      break;
    case KeywordGroup::RegisterAndOperand:
    case KeywordGroup::Port:
      addRegisters(items, second && entryOf(keyword).group == KeywordGroup::Port);
      if (second) addNames(items, analysis);
      break;
    case KeywordGroup::PreloadDirective:
      if (!second) addRegisters(items, false);
      if (second) addNames(items, analysis);
      break;
    case KeywordGroup::ConstantDirective:
    case KeywordGroup::AddressDirective:
      break;
  }
  return items;
}

}  // namespace nuvrals
