/*
 * Walks the rows from the top, rewrites each operand in its normalised form, records what kind it
 * is and fills the constants table. resolveOperands drives the walk and prints each row's listing
 * line; RowResolver does the work for one row and reports whether it printed an error block, which
 * ends the pass after that row. Row labels are indexed before the walk, so an operand may name a
 * row further down, while a constant becomes known only when its own row is reached. Labels and
 * addresses of the rows must therefore be set beforehand.
 */
#include "operand_resolver.h"

#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "address_assigner.h"
#include "error_block.h"
#include "listing_line.h"
#include "name_warnings.h"
#include "source_text.h"
#include "syntax_checker.h"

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

namespace kind {
constexpr std::string_view kConstant = "k";
constexpr std::string_view kRegister = "sY";
constexpr std::string_view kPortRegister = "(sY)";
constexpr std::string_view kLabel = "label";
}  // namespace kind

// Which operand kinds an instruction accepts; keywords not listed take any.
struct KindRule {
  std::string_view keyword;
  // Unused places stay empty, as the third one does for JUMP and CALL; checkKind skips them, so
  // that a row without a second operand does not pass by matching one.
  std::array<std::string_view, 3> allowed;
  std::string_view block;
};

constexpr std::array<KindRule, 12> kKindRules{{
    {"JUMP", {kind::kConstant, kind::kLabel}, block::kK1},
    {"CALL", {kind::kConstant, kind::kLabel}, block::kK1},
    {"LOAD", {kind::kConstant, kind::kLabel, kind::kRegister}, block::kK2},
    {"AND", {kind::kConstant, kind::kLabel, kind::kRegister}, block::kK2},
    {"OR", {kind::kConstant, kind::kLabel, kind::kRegister}, block::kK2},
    {"XOR", {kind::kConstant, kind::kLabel, kind::kRegister}, block::kK2},
    {"ADD", {kind::kConstant, kind::kLabel, kind::kRegister}, block::kK2},
    {"ADDCY", {kind::kConstant, kind::kLabel, kind::kRegister}, block::kK2},
    {"SUB", {kind::kConstant, kind::kLabel, kind::kRegister}, block::kK2},
    {"SUBCY", {kind::kConstant, kind::kLabel, kind::kRegister}, block::kK2},
    {"INPUT", {kind::kConstant, kind::kLabel, kind::kPortRegister}, block::kK3},
    {"OUTPUT", {kind::kConstant, kind::kLabel, kind::kPortRegister}, block::kK3},
}};

// Both callers pass upper-cased text, which is then stored as it is.
bool isTwoHexDigits(std::string_view text) { return text.size() == 2 && isHexDigit(text[0]) && isHexDigit(text[1]); }

// Serves one pass: the set of constant labels grows from row to row and has to match the entries
// added to the constants table, so an instance is not reused after that table is cleared.
class RowResolver {
 public:
  RowResolver(Assembly& assembly, Platform& platform) : assembly_(assembly), platform_(platform) {
    lastRowWithLabel_.reserve(LineTable::kCapacity);  // filled once, without growing on the way
    constantLabels_.reserve(ConstantTable::kCapacity);
    // Row labels are final after pass 2: each is looked up by name, not by a scan of all rows.
    const LineTable& lines = assembly_.lines;
    for (std::size_t number = 1; number <= lines.rows(); ++number) {
      const std::string_view label = lines.row(number).label;
      // A later row replaces an earlier one with the same label. Row numbers start at 1, which
      // leaves 0 free to mean that no row has the label.
      if (!label.empty()) lastRowWithLabel_.insert_or_assign(label, number);
    }
  }

  // Steps A or B and C for one row; true when the row printed a block.
  bool resolve(SourceLine& row) {
    // The checks below read this flag to see whether the current row has failed already, so it
    // must start afresh for each row.
    printed_ = false;
    // Set before any check runs, because print hands it on with every block.
    place_ = {assembly_.openedName, row.lineNumber};
    if (row.keyword == "CONSTANT") {
      resolveConstant(row);
    } else if (!row.keyword.empty()) {
      resolveOperand(row);
      // Skipped after an error, since operand2Kind is then not set for this row.
      if (!printed_) checkKind(row);
    }
    return printed_;
  }

 private:
  // Printing does not end a row's checks; a caller that wants to stop has to return. A CONSTANT
  // whose label is also a row label and whose value is GG prints both C3 and C5.
  void print(std::string_view text, std::initializer_list<std::string_view> values = {},
             LeadingEmptyLine leading = LeadingEmptyLine::Yes) {
    writeErrorBlock(platform_, place_, text, values, leading);
    printed_ = true;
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
    // A view into the row, so operand1 must not be written again while the name is in use.
    const std::string_view name = row.operand1;
    // The one label error that ends the row at once: the value is neither checked nor rewritten.
    if (name.empty()) return print(block::kC7);
    if (firstNonLabelCharacter(name) != std::string_view::npos) print(block::kC1, {name});
    if (isConstant(name)) print(block::kC2, {name});
    // Finds row labels below this directive as well as above it.
    if (lastRowLabelled(name) != 0) print(block::kC3, {name});
    std::size_t added = 0;
    // Only a label without errors gets an entry. Otherwise added stays 0, which is no entry's
    // number, and tells resolveConstantValue to store nothing.
    if (!printed_) {
      added = assembly_.constants.addEntry();
      assembly_.constants.entry(added).label = name;
      constantLabels_.insert(assembly_.constants.entry(added).label);
      // The entry that fills the table is already an error. As the pass then stops, addEntry is
      // not called again on a full table, and a clean pass holds at most kCapacity - 1 constants.
      if (added == ConstantTable::kCapacity) print(block::kC4);
    }
    resolveConstantValue(row, added);
  }

  // Runs after every outcome of the label checks, so the failing row still lists its value.
  void resolveConstantValue(SourceLine& row, std::size_t added) {
    // Kept in a named string because value is a view into it.
    const std::string upper = upperCased(row.operand2);
    const std::string_view value = trimStart(upper);
    // A value written as 4f is stored and listed as 4F. Two characters that are not hex, such as
    // GG, print C5; any other length, an empty value included, prints C6. After an error operand2
    // keeps the text it had.
    if (isTwoHexDigits(value)) {
      if (added != 0) assembly_.constants.entry(added).value = value;
      row.operand2 = value;
    } else if (value.size() == 2) {
      print(block::kC5);
    } else {
      print(block::kC6, {value});
    }
  }

  void resolveOperand(SourceLine& row) {
    // A copy, since the classifying steps overwrite operand2 while d is still being read.
    const std::string d(trimStart(row.operand2));
    std::string_view decided;
    // Runs before the label checks, so a name such as AB is taken as a constant and S1 as a
    // register even where a label is spelled the same. A pair that is neither, such as G1, goes on
    // as a label.
    if (d.size() == 2) decided = classifyTwoCharacters(d, row);
    if (row.keyword == "INPUT" || row.keyword == "OUTPUT") {
      // A port register has four characters, so this cannot replace a kind decided from two. With
      // other keywords the text "(s3)" is tried as a label.
      if (const std::string_view port = classifyPortRegister(d, row); !port.empty()) decided = port;
    }
    // A malformed port register comes back undecided too, so after P1 or P2 it still passes
    // through the label checks and can print more blocks.
    if (decided.empty() && !d.empty()) {
      if (firstNonLabelCharacter(d) != std::string_view::npos) print(block::kO1, {d});
      row.operand2 = d;
      decided = kind::kLabel;
      checkDeclared(d, row);
    }
    // An empty operand gets an empty kind, which checkKind refuses for the keywords it lists and
    // lets pass for the others.
    if (!printed_) row.operand2Kind = decided;
  }

  std::string_view classifyTwoCharacters(std::string_view d, SourceLine& row) {
    const std::string upper = upperCased(d);
    if (isTwoHexDigits(upper)) {
      row.operand2 = upper;
      return kind::kConstant;
    }
    if (upper[0] == 'S' && isHexDigit(upper[1])) {
      // The register is stored with a small s and an upper-case digit, so Sa becomes sA. The array
      // has no terminating zero, hence the explicit length.
      const char name[] = {'s', upper[1]};
      row.operand2 = std::string_view(name, sizeof name);
      return kind::kRegister;
    }
    return {};
  }

  // "(sY)" for an indirect port register; prints P1 or P2 for a malformed one.
  std::string_view classifyPortRegister(std::string_view d, SourceLine& row) {
    const std::string upper = upperCased(d);
    // Text of another shape is no error here; it is left to the label checks.
    if (upper.size() != 4 || upper.front() != '(' || upper.back() != ')') return {};
    // "(12)" prints P1, as no S follows the bracket, and "(sG)" prints P2.
    if (upper[1] != 'S') {
      print(block::kP1, {row.keyword}, LeadingEmptyLine::No);
    } else if (isHexDigit(upper[2])) {
      const char name[] = {'(', 's', upper[2], ')'};
      row.operand2 = std::string_view(name, sizeof name);
      return kind::kPortRegister;
    } else {
      print(block::kP2, {row.keyword}, LeadingEmptyLine::No);
    }
    return {};
  }

  void checkDeclared(std::string_view name, const SourceLine& row) {
    const bool constant = isConstant(name);
    const std::size_t labelled = lastRowLabelled(name);
    // Also protects the row lookup below: past this line a name that is not a constant has a row
    // number of at least 1.
    if (!constant && labelled == 0) return print(block::kO2, {name});
    // A label beyond address FF has no address a word could carry.
    if (!printed_ && !constant && isMnemonic(row.keyword) && assembly_.lines.row(labelled).address == kNoAddress) {
      print(block::kO3, {name});
    }
  }

  void checkKind(const SourceLine& row) {
    for (const KindRule& rule : kKindRules) {
      if (rule.keyword != row.keyword) continue;
      for (std::string_view allowed : rule.allowed) {
        if (!allowed.empty() && allowed == row.operand2Kind) return;
      }
      // Reached when the keyword is listed but the kind is not: JUMP s3 prints K1, and INPUT s1,s2
      // prints K3 because the register lacks its brackets.
      return print(rule.block, {row.keyword});
    }
  }

  Assembly& assembly_;
  Platform& platform_;
  SourcePlace place_{};  // the row being resolved
  bool printed_ = false;
  // Views of the labels in the tables, which keep them unchanged for the rest of the pass.
  std::unordered_map<std::string_view, std::size_t> lastRowWithLabel_;
  std::unordered_set<std::string_view> constantLabels_;
};

}  // namespace

PassOutcome resolveOperands(Assembly& assembly, Platform& platform) {
  // The resolver starts with no constant labels, so the table has to start empty as well.
  assembly.constants.clear();
  warnAboutNames(assembly, platform);
  RowResolver resolver(assembly, platform);
  LineTable& lines = assembly.lines;
  std::string line;  // one string for every listing line
  for (std::size_t number = 1; number <= lines.lastRowToWalk(); ++number) {
    SourceLine& row = lines.row(number);
    const bool printed = resolver.resolve(row);
    if (printed) platform.writeLine("");
    line.clear();
    appendListingLine(line, row);
    platform.writeLine(line);
    // Comes after the listing line, so the failing row is still shown below its blocks. Rows
    // further down keep their operands unresolved.
    if (printed) return PassOutcome::SourceError;
  }
  return PassOutcome::Clean;
}

}  // namespace nuvrasm
