#include "assembler/passes/operand_resolver.h"

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "assembler/passes/address_assigner.h"
#include "assembler/passes/error_block.h"
#include "assembler/passes/interrupt_warning.h"
#include "assembler/passes/keywords.h"
#include "assembler/passes/listing_line.h"
#include "assembler/passes/name_warnings.h"
#include "assembler/passes/source_hints.h"
#include "assembler/passes/source_text.h"
#include "common/text/ascii_case.h"
#include "common/text/hex_digits.h"

namespace nuvrasm {
namespace {

// The blocks without their leading empty line and closing line.
namespace block {
constexpr std::string_view kC1 =
    "ERROR - CONSTANT directive label: {}\n"
    "        contains illegal characters. Valid caharcters are \n"
    "        'a' to 'z', 'A' to 'Z', '0' to '9', and underscore.\n"
    "        Labels are case sensitive and must not contain spaces.";
constexpr std::string_view kC2 =
    "ERROR - CONSTANT directive label: {}\n"
    "        has been used previously in a CONSTANT directive.\n"
    "        Each CONSTANT directive must be unique.";
constexpr std::string_view kC3 =
    "ERROR - CONSTANT directive label: {}\n"
    "        has been used previously as a program line label.";
constexpr std::string_view kC4 =
    "ERROR - Too many CONSTANT directives\n"
    "        Limit is 99. ";
constexpr std::string_view kC5 =
    "ERROR - CONSTANT directive value must be specified\n"
    "        in hex (range 00 to FF).";
constexpr std::string_view kC6 =
    "ERROR - CONSTANT directive value {}\n"
    "        is not a 2 digit hex number.";
constexpr std::string_view kC7 =
    "ERROR - CONSTANT directive label not specified\n"
    "        Format: CONSTANT <label>,<value>";
// P1 and P2 have no empty line before them.
constexpr std::string_view kP1 =
    "ERROR - {} port incorectly defined.\n"
    "        Indirect register access must specify a resiter 'sY'.";
constexpr std::string_view kP2 =
    "ERROR - {} port incorectly defined.\n"
    "        Indirect register specified must be in hex range 0 to F.";
constexpr std::string_view kO1 =
    "ERROR - Operand is not a valid label: {}\n"
    "        It contains illegal characters. Valid caharcters are \n"
    "        'a' to 'z', 'A' to 'Z', '0' to '9', and underscore.\n"
    "        Labels are case sensitive and must not contain spaces.\n"
    "        Alternatively check that operand is supposed to be a label!";
constexpr std::string_view kO2 =
    "ERROR - Label '{}' used in Operand has not been declared.\n"
    "        Check label characters (labels are case sensitive).\n"
    "        CONSTANT directives must occur before label is used.";
constexpr std::string_view kO3 =
    "ERROR - Label '{}' used in Operand has no program address.\n"
    "        Labels after address FF cannot be used as operands.";
constexpr std::string_view kK1 =
    "ERROR - {} instruction does not correctly specify an address.\n"
    "        Address must be specified as a 2 digit hexadecimal value\n"
    "        or as a label used within the program definition.";
constexpr std::string_view kK2 =
    "ERROR - {} instruction does not correctly specify second operand.\n"
    "        Second operand must either be a register defined as 'sY' or\n"
    "        a constant value. The constant may be defined as a 2 digit\n"
    "        hexadecimal value or as a label used within the program definition.";
constexpr std::string_view kK3 =
    "ERROR - {} instruction does not correctly specify a port.\n"
    "        Port must either be an indirect register defined as '(sY)' or\n"
    "        a port address. The port address may be defined as a 2 digit\n"
    "        hexadecimal value or as a label used within the program definition.";
}  // namespace block

// Which operand kinds an instruction accepts; keywords not listed take any.
struct KindRule {
  Keyword keyword;
  std::array<OperandKind, 3> allowed;  // None fills the unused places
  std::string_view block;
};

constexpr OperandKind kConstant = OperandKind::Constant;
constexpr OperandKind kLabel = OperandKind::Label;
constexpr OperandKind kRegister = OperandKind::Register;
constexpr OperandKind kPortRegister = OperandKind::PortRegister;

constexpr std::array<KindRule, 12> kKindRules{{
    {Keyword::Jump, {kConstant, kLabel}, block::kK1},
    {Keyword::Call, {kConstant, kLabel}, block::kK1},
    {Keyword::Load, {kConstant, kLabel, kRegister}, block::kK2},
    {Keyword::And, {kConstant, kLabel, kRegister}, block::kK2},
    {Keyword::Or, {kConstant, kLabel, kRegister}, block::kK2},
    {Keyword::Xor, {kConstant, kLabel, kRegister}, block::kK2},
    {Keyword::Add, {kConstant, kLabel, kRegister}, block::kK2},
    {Keyword::AddCy, {kConstant, kLabel, kRegister}, block::kK2},
    {Keyword::Sub, {kConstant, kLabel, kRegister}, block::kK2},
    {Keyword::SubCy, {kConstant, kLabel, kRegister}, block::kK2},
    {Keyword::Input, {kConstant, kLabel, kPortRegister}, block::kK3},
    {Keyword::Output, {kConstant, kLabel, kPortRegister}, block::kK3},
}};

// The CONSTANT blocks about the name are about the first operand, the one about their count
// about the keyword; every other block of this pass is about the second operand.
RowPart partOf(std::string_view text) {
  for (const std::string_view nameBlock : {block::kC1, block::kC2, block::kC3, block::kC7}) {
    if (text.data() == nameBlock.data()) return RowPart::Operand1;
  }
  return text.data() == block::kC4.data() ? RowPart::Keyword : RowPart::Operand2;
}

bool isTwoHexDigits(std::string_view text) {
  return text.size() == 2 && nuvra::isHexDigit(text[0]) && nuvra::isHexDigit(text[1]);
}

class RowResolver {
 public:
  RowResolver(Assembly& assembly, SourceReport& report) : assembly_(assembly), report_(report) {
    lastRowWithLabel_.reserve(LineTable::kCapacity);  // filled once, without growing on the way
    constantLabels_.reserve(ConstantTable::kCapacity);
    // Row labels are final after pass 2: each is looked up by name, not by a scan of all rows.
    const LineTable& lines = assembly_.lines;
    for (std::size_t number = 1; number <= lines.rows(); ++number) {
      const std::string_view label = lines.row(number).label;
      if (!label.empty()) lastRowWithLabel_.insert_or_assign(label, number);
    }
  }

  // A CONSTANT row's entry and value, or another row's second operand and its kind.
  PassOutcome resolve(SourceLine& row) {
    outcome_ = PassOutcome::Clean;
    hinted_ = false;
    line_ = row.lineNumber;
    if (row.keyword == Keyword::Constant) {
      resolveConstant(row);
    } else if (row.keyword != Keyword::None) {
      resolveOperand(row);
      if (!printed()) checkKind(row);
    }
    return outcome_;
  }

  // A row that an earlier pass found faulty is not resolved; the name of a CONSTANT row among
  // them still counts as declared, so that its uses are no errors of their own.
  void skip(const SourceLine& row) {
    if (row.keyword != Keyword::Constant) return;
    if (const std::string_view name = trimBoth(row.operand1); !name.empty()) faultyConstants_.emplace(name);
  }

 private:
  void print(std::string_view text, std::initializer_list<std::string_view> values = {},
             LeadingEmptyLine leading = LeadingEmptyLine::Yes) {
    writeErrorBlock(report_, line_, text, values, leading);
    report_.about(partOf(text));
    outcome_ = PassOutcome::SourceError;
  }
  bool printed() const { return outcome_ == PassOutcome::SourceError; }

  // A note on the block printed last.
  void hint(std::optional<std::string> text) {
    if (!text) return;
    report_.note(std::move(text));
    hinted_ = true;
  }

  // The labels of all rows and the constants declared so far, for a name that differs in case.
  std::vector<std::string_view> declaredNames() const {
    std::vector<std::string_view> names;
    for (const auto& [label, row] : lastRowWithLabel_) names.push_back(label);
    names.insert(names.end(), constantLabels_.begin(), constantLabels_.end());
    return names;
  }

  // Whether one of the entries made so far has this label.
  bool isConstant(std::string_view name) const { return constantLabels_.contains(name); }

  // The last row 1 to n that carries the label, or 0.
  std::size_t lastRowLabelled(std::string_view name) const {
    const auto found = lastRowWithLabel_.find(name);
    return found == lastRowWithLabel_.end() ? 0 : found->second;
  }

  void resolveConstant(SourceLine& row) {
    row.operand1 = trimBoth(row.operand1);
    const std::string_view name = row.operand1;
    if (name.empty()) return print(block::kC7);
    if (firstNonLabelCharacter(name) != std::string_view::npos) print(block::kC1, {name});
    if (isConstant(name)) print(block::kC2, {name});
    if (lastRowLabelled(name) != 0) print(block::kC3, {name});
    std::size_t added = 0;
    if (!printed()) {
      added = assembly_.constants.addEntry();
      assembly_.constants.entry(added).label = name;
      constantLabels_.insert(assembly_.constants.entry(added).label);
      if (added == ConstantTable::kCapacity) print(block::kC4);
    }
    resolveConstantValue(row, added);
    if (!printed()) return;
    // The 100th entry is taken back, so that every later CONSTANT row is the 100th again and the
    // table never overflows while the rest of the source is checked.
    if (added == ConstantTable::kCapacity) {
      constantLabels_.erase(assembly_.constants.entry(added).label);
      assembly_.constants.removeLastEntry();
    }
    faultyConstants_.emplace(name);
  }

  // Runs after every outcome of the label checks, so the failing row still lists its value.
  void resolveConstantValue(SourceLine& row, std::size_t added) {
    const std::string upper = nuvra::upperCased(row.operand2);
    const std::string_view value = trimStart(upper);
    if (isTwoHexDigits(value)) {
      if (added != 0) assembly_.constants.entry(added).value = value;
      row.operand2 = value;
    } else if (value.size() == 2) {
      print(block::kC5);
      hint(numberHint(value));
    } else {
      print(block::kC6, {value});
      hint(numberHint(value));
    }
  }

  void resolveOperand(SourceLine& row) {
    const std::string operand(trimStart(row.operand2));  // as written, leading blanks removed
    OperandKind decided = OperandKind::None;
    if (operand.size() == 2) decided = classifyTwoCharacters(operand, row);
    if (row.keyword == Keyword::Input || row.keyword == Keyword::Output) {
      if (const OperandKind port = classifyPortRegister(operand, row); port != OperandKind::None) decided = port;
    }
    if (decided == OperandKind::None && !operand.empty()) {
      if (firstNonLabelCharacter(operand) != std::string_view::npos) print(block::kO1, {operand});
      row.operand2 = operand;
      decided = OperandKind::Label;
      checkDeclared(operand, row);
    }
    if (!printed()) row.operand2Kind = decided;
  }

  OperandKind classifyTwoCharacters(std::string_view operand, SourceLine& row) {
    const std::string upper = nuvra::upperCased(operand);
    if (isTwoHexDigits(upper)) {
      row.operand2 = upper;
      return OperandKind::Constant;
    }
    if (upper[0] == 'S' && nuvra::isHexDigit(upper[1])) {
      const char name[] = {'s', upper[1]};
      row.operand2 = std::string_view(name, sizeof name);
      return OperandKind::Register;
    }
    return OperandKind::None;
  }

  // PortRegister for an indirect port register ("(sY)"); prints P1 or P2 for a malformed one.
  OperandKind classifyPortRegister(std::string_view operand, SourceLine& row) {
    const std::string upper = nuvra::upperCased(operand);
    if (upper.size() != 4 || upper.front() != '(' || upper.back() != ')') return OperandKind::None;
    if (upper[1] != 'S') {
      print(block::kP1, {keywordText(row.keyword)}, LeadingEmptyLine::No);
      hint(registerHint(std::string_view(upper).substr(1, 2)));
    } else if (nuvra::isHexDigit(upper[2])) {
      const char name[] = {'(', 's', upper[2], ')'};
      row.operand2 = std::string_view(name, sizeof name);
      return OperandKind::PortRegister;
    } else {
      print(block::kP2, {keywordText(row.keyword)}, LeadingEmptyLine::No);
    }
    return OperandKind::None;
  }

  void checkDeclared(std::string_view name, const SourceLine& row) {
    const bool constant = isConstant(name);
    const std::size_t labelled = lastRowLabelled(name);
    if (!constant && labelled == 0) {
      if (faultyConstants_.contains(std::string(name))) return;
      print(block::kO2, {name});
      return hintUndeclared(name);
    }
    // A label beyond address FF has no address a word could carry; one on a faulty row is no
    // error of this row.
    if (!printed() && !constant && isMnemonic(row.keyword) && !assembly_.lines.row(labelled).faulty &&
        assembly_.lines.row(labelled).address == kNoAddress) {
      print(block::kO3, {name});
    }
  }

  // What an undeclared name was likely meant to be: a declared name in another case, a number,
  // a register (in brackets too, as a port register).
  void hintUndeclared(std::string_view name) {
    if (hinted_) return;
    const std::vector<std::string_view> declared = declaredNames();
    if (std::optional<std::string> text = caseHint(name, declared)) return hint(std::move(text));
    if (std::optional<std::string> text = numberHint(name)) return hint(std::move(text));
    // A port register of four characters has had its block (P1, P2) already.
    const bool bracketed = name.size() > 4 && name.front() == '(' && name.back() == ')';
    if (name.size() != 4 || name.front() != '(') hint(registerHint(bracketed ? name.substr(1, name.size() - 2) : name));
  }

  void checkKind(const SourceLine& row) {
    for (const KindRule& rule : kKindRules) {
      if (rule.keyword != row.keyword) continue;
      for (const OperandKind allowed : rule.allowed) {
        if (allowed != OperandKind::None && allowed == row.operand2Kind) return;
      }
      return print(rule.block, {keywordText(row.keyword)});
    }
  }

  Assembly& assembly_;
  SourceReport& report_;
  std::size_t line_ = 0;                      // the source line of the row being resolved
  PassOutcome outcome_ = PassOutcome::Clean;  // of the row being resolved
  bool hinted_ = false;                       // whether the row has a note already
  // Views of the labels in the tables, which keep them unchanged for the rest of the pass.
  std::unordered_map<std::string_view, std::size_t> lastRowWithLabel_;
  std::unordered_set<std::string_view> constantLabels_;
  // The names of CONSTANT rows with an error, above the row being resolved.
  std::unordered_set<std::string> faultyConstants_;
};

}  // namespace

PassOutcome resolveOperands(Assembly& assembly, SourceReport& report) {
  assembly.constants.clear();
  warnAboutNames(assembly, report);
  warnAboutInterruptVector(assembly, report);
  RowResolver resolver(assembly, report);
  return checkRows(
      assembly.lines, report, ListedAddress::Left, [&](SourceLine& row) { return resolver.resolve(row); },
      [&](const SourceLine& row) { resolver.skip(row); });
}

}  // namespace nuvrasm
