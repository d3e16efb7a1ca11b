#include "assembler/passes/syntax_checker.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "assembler/passes/error_block.h"
#include "assembler/passes/source_hints.h"
#include "assembler/passes/source_text.h"
#include "common/text/ascii_case.h"
#include "common/text/hex_digits.h"

namespace nuvrasm {
namespace {

// For every letter A to Z, the keywords that begin with it, in the order of kKeywords: a
// keyword is looked for among these few only.
struct KeywordsOfLetter {
  std::array<std::uint8_t, 10> numbers{};  // positions in kKeywords
  std::size_t count = 0;
};
constexpr auto kKeywordsByLetter = [] {
  std::array<KeywordsOfLetter, 26> byLetter{};
  for (std::size_t i = 0; i < kKeywords.size(); ++i) {
    KeywordsOfLetter& letter = byLetter[static_cast<std::size_t>(kKeywords[i].name.front() - 'A')];
    letter.numbers[letter.count++] = static_cast<std::uint8_t>(i);  // too many for one letter: no constant
  }
  return byLetter;
}();

// The keywords that begin with the letter, none for a character that is no upper-case letter.
std::span<const std::uint8_t> keywordsBeginningWith(char letter) {
  if (letter < 'A' || letter > 'Z') return {};
  const KeywordsOfLetter& keywords = kKeywordsByLetter[static_cast<std::size_t>(letter - 'A')];
  return {keywords.numbers.data(), keywords.count};
}

constexpr std::array<std::string_view, 4> kConditions{"C", "NC", "Z", "NZ"};

// The E-blocks without their leading empty line and closing line; "{}" is the row's keyword.
namespace block {
constexpr std::string_view kE1 = "ERROR - Could not determine instruction type for above line.";
constexpr std::string_view kE2 = "ERROR - Operands missing for instruction in above line.";
constexpr std::string_view kE3 = "ERROR - Invalid flag test condition for RETURN instruction.";
constexpr std::string_view kE4 =
    "ERROR - Invalid condition for {} instruction.\n"
    "        Note that comma must imediately follow condition.";
constexpr std::string_view kE5 = "ERROR - RETURNI must specify 'ENABLE' or 'DISABLE' of interrupt.";
constexpr std::string_view kE6 = "ERROR - {} must be followed by the word 'INTERRUPT'.";
constexpr std::string_view kE7 = "ERROR - register definition must be in the hex range 0 to F.";
constexpr std::string_view kE8 = "ERROR - {} must be followed by a register definition 'sX'.";
constexpr std::string_view kE9Register =
    "ERROR - {} must be followed by a register definition 'sX'.\n"
    "        This must be followed imediately by a comma and then a\n"
    "        definition of 'sY' or a constant.";
constexpr std::string_view kE9Port =
    "ERROR - {} must be followed by a register definition 'sX'.\n"
    "        This must be followed imediately by a comma and then a\n"
    "        definition of '(sY)' or a port constant.";
constexpr std::string_view kE10 =
    "ERROR - CONSTANT directive must specify a label and constant value.\n"
    "        Format 'CONSTANT <label>,k' where k is a 2 character hex value.";
constexpr std::string_view kE11 = "ERROR - Address must be specified in hex (range 00 to FF).";
constexpr std::string_view kE12 = "ERROR - ADDRESS must be followed by two digit hex address value.";
constexpr std::string_view kE13 =
    "ERROR - PRELOAD must be followed by a register definition 'sX'.\n"
    "        This must be followed imediately by a comma and then a\n"
    "        definition of constant value.";
}  // namespace block

// The too-many-lines block up to its request to send the file in; "{}" is the row capacity.
// Its diagnostics line has a text of its own: the block's count is no limit on empty lines.
constexpr std::string_view kTooManyLines =
    "EXECUTE FAILURE - NVX file contains too many lines.\n"
    "                  This problem is likely to occur if your NVX file\n"
    "                  contains more than{} lines. Remember NUVRA\n"
    "                  currently supports programs upto 256 instructions.\n"
    "\n"
    "                  If this does not explain the cause of failure,";
constexpr std::string_view kTooManyLinesDiagnostic =
    "NVX file contains too many lines; the assembler stops at the {}th line that is not empty";

// The operand text of a row cut at its first comma.
struct Pieces {
  explicit Pieces(std::string_view operandText)
      : whole(operandText),
        comma(operandText.find(',')),
        hasComma(comma != std::string_view::npos),
        firstAsWritten(operandText.substr(0, comma)),
        rest(hasComma ? operandText.substr(comma + 1) : std::string_view()),
        first(nuvra::upperCased(firstAsWritten)) {}
  Pieces(const Pieces&) = delete;
  Pieces& operator=(const Pieces&) = delete;

  std::string_view whole;  // the trimmed operand text as written
  std::size_t comma;
  bool hasComma;
  std::string_view firstAsWritten;
  std::string_view rest;  // after the comma, exactly as written
  std::string first;      // before the comma, upper case, not trimmed
};

bool isCondition(std::string_view text) {
  for (std::string_view condition : kConditions) {
    if (text == condition) return true;
  }
  return false;
}

// Whether the text begins with the keyword, the text's letters compared in upper case.
bool beginsWith(std::string_view text, std::string_view keyword) {
  if (text.size() < keyword.size()) return false;
  for (std::size_t i = 0; i < keyword.size(); ++i) {
    if (nuvra::upperCase(text[i]) != keyword[i]) return false;
  }
  return true;
}

// Only the keywords that begin with the text's first letter are compared in full.
const KeywordEntry* recognise(std::string_view instructionText) {
  if (instructionText.empty()) return nullptr;
  for (const std::uint8_t number : keywordsBeginningWith(nuvra::upperCase(instructionText.front()))) {
    if (beginsWith(instructionText, kKeywords[number].name)) return &kKeywords[number];
  }
  return nullptr;
}

// The register "sX" of the digit, as a text for the row.
struct RegisterName {
  explicit RegisterName(char digit) : text{'s', digit} {}
  char text[2];
  operator std::string_view() const { return {text, 2}; }  // NOLINT: reads as the name
};

// Each check fills the row or prints its block.
class RowChecker {
 public:
  RowChecker(SourceLine& row, SourceReport& report, const Pieces& pieces)
      : row_(row), report_(report), pieces_(pieces) {}

  PassOutcome check(KeywordGroup group) {
    switch (group) {
      case KeywordGroup::Return:
        return checkReturn();
      case KeywordGroup::Flow:
        return checkFlow();
      case KeywordGroup::ReturnFromInterrupt:
        return checkReturnFromInterrupt();
      case KeywordGroup::InterruptControl:
        return checkInterruptControl();
      case KeywordGroup::Shift:
        return checkShift();
      case KeywordGroup::RegisterAndOperand:
        return checkRegisterAndOperand(block::kE9Register);
      case KeywordGroup::Port:
        return checkRegisterAndOperand(block::kE9Port);
      case KeywordGroup::PreloadDirective:
        return checkRegisterAndOperand(block::kE13);
      case KeywordGroup::ConstantDirective:
        return checkConstant();
      case KeywordGroup::AddressDirective:
        return checkAddress();
    }
    return PassOutcome::Clean;
  }

 private:
  PassOutcome fail(std::string_view text, std::optional<std::string> hint = std::nullopt) {
    writeErrorBlock(report_, row_.lineNumber, text, {keywordText(row_.keyword)});
    report_.about(RowPart::Operand1);  // every check of this class is about the first operand
    report_.note(std::move(hint));
    return PassOutcome::SourceError;
  }

  // A first operand written as another processor names its registers (r0, s10).
  std::optional<std::string> registerHintForFirst() const { return registerHint(trimBoth(pieces_.firstAsWritten)); }

  PassOutcome checkReturn() {
    if (!isCondition(pieces_.first)) return fail(block::kE3);
    row_.operand1 = pieces_.first;
    return PassOutcome::Clean;
  }

  PassOutcome checkFlow() {
    if (!pieces_.hasComma) {
      row_.operand2 = pieces_.whole;
      return PassOutcome::Clean;
    }
    if (!isCondition(pieces_.first)) return fail(block::kE4);
    row_.operand1 = pieces_.first;
    row_.operand2 = pieces_.rest;
    return PassOutcome::Clean;
  }

  PassOutcome checkReturnFromInterrupt() {
    if (pieces_.first != "ENABLE" && pieces_.first != "DISABLE") return fail(block::kE5);
    row_.operand1 = pieces_.first;
    return PassOutcome::Clean;
  }

  PassOutcome checkInterruptControl() {
    if (pieces_.first != "INTERRUPT") return fail(block::kE6);
    row_.operand1 = "INTERRUPT";
    return PassOutcome::Clean;
  }

  PassOutcome checkShift() {
    if (pieces_.whole.size() != 2 || !pieces_.first.starts_with('S')) return fail(block::kE8, registerHintForFirst());
    const char digit = pieces_.first.back();
    if (!nuvra::isHexDigit(digit)) return fail(block::kE7);
    row_.operand1 = RegisterName(digit);
    return PassOutcome::Clean;
  }

  // The register and operand group, the port group and PRELOAD differ only in their block.
  PassOutcome checkRegisterAndOperand(std::string_view formBlock) {
    if (!pieces_.hasComma || pieces_.first.size() != 2 || pieces_.first[0] != 'S') {
      return fail(formBlock, registerHintForFirst());
    }
    if (!nuvra::isHexDigit(pieces_.first[1])) return fail(block::kE7);
    row_.operand1 = RegisterName(pieces_.first[1]);
    row_.operand2 = pieces_.rest;
    return PassOutcome::Clean;
  }

  PassOutcome checkConstant() {
    if (!pieces_.hasComma) return fail(block::kE10);
    row_.operand1 = pieces_.firstAsWritten;
    row_.operand2 = pieces_.rest;
    return PassOutcome::Clean;
  }

  PassOutcome checkAddress() {
    if (pieces_.hasComma) return fail(block::kE12);
    if (pieces_.first.size() != 2) return fail(block::kE12, numberHint(trimBoth(pieces_.firstAsWritten)));
    if (!nuvra::isHexDigit(pieces_.first[0]) || !nuvra::isHexDigit(pieces_.first[1])) return fail(block::kE11);
    row_.operand1 = pieces_.first;
    return PassOutcome::Clean;
  }

  SourceLine& row_;
  SourceReport& report_;
  const Pieces& pieces_;
};

}  // namespace

PassOutcome checkInstruction(std::string_view instructionText, SourceLine& row, SourceReport& report) {
  const KeywordEntry* keyword = recognise(instructionText);
  if (keyword == nullptr) {
    writeErrorBlock(report, row.lineNumber, block::kE1);
    report.about(RowPart::Keyword);
    report.note(keywordHint(instructionText));
    return PassOutcome::SourceError;
  }
  row.keyword = keyword->keyword;
  const std::string_view operandText = trimBoth(instructionText.substr(keyword->name.size()));
  if (operandText.empty()) {
    if (keyword->group == KeywordGroup::Return) return PassOutcome::Clean;
    writeErrorBlock(report, row.lineNumber, block::kE2);
    report.about(RowPart::Keyword);
    return PassOutcome::SourceError;
  }
  const Pieces pieces(operandText);
  return RowChecker(row, report, pieces).check(keyword->group);
}

PassOutcome checkRowLimit(std::size_t rowNumber, std::size_t line, SourceReport& report) {
  if (rowNumber < LineTable::kCapacity) return PassOutcome::Clean;
  report.error(line, fillPlaceholders(kTooManyLinesDiagnostic, {std::to_string(LineTable::kCapacity)}));
  Platform& platform = report.platform();
  platform.writeLine("");
  writeTextLines(platform, fillPlaceholders(kTooManyLines, {numberAsPrinted(LineTable::kCapacity)}));
  writeSendNvxFileRequest(platform);
  return PassOutcome::SourceError;
}

}  // namespace nuvrasm
