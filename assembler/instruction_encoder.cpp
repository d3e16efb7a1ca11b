/*
 * Puts a row's four hex digits together as text: the keyword is looked up in constant tables, and
 * the digits found there are joined with register digits and a constant, port or address value
 * from the row. encodeInstruction picks the table, and the encode function for that group of
 * keywords places the pieces. Label operands go through a LabelValues, built from both tables
 * beforehand. A lookup that finds nothing gives empty text, not an error, so operands must already
 * be normalised.
 */
#include "instruction_encoder.h"

#include <array>
#include <initializer_list>
#include <string_view>

namespace nuvrasm {
namespace {

// op sX,kk = n X kk; op sX,sY = C X Y n.
struct DataOperation {
  std::string_view keyword;
  std::string_view number;
};
constexpr std::array<DataOperation, 8> kDataOperations{{{"LOAD", "0"},
                                                        {"AND", "1"},
                                                        {"OR", "2"},
                                                        {"XOR", "3"},
                                                        {"ADD", "4"},
                                                        {"ADDCY", "5"},
                                                        {"SUB", "6"},
                                                        {"SUBCY", "7"}}};

// op sX = D X c1 c2.
struct ShiftOperation {
  std::string_view keyword;
  std::string_view code;
};
constexpr std::array<ShiftOperation, 10> kShiftOperations{{{"SR0", "0E"},
                                                           {"SR1", "0F"},
                                                           {"SRX", "0A"},
                                                           {"SRA", "08"},
                                                           {"RR", "0C"},
                                                           {"SL0", "06"},
                                                           {"SL1", "07"},
                                                           {"SLX", "04"},
                                                           {"SLA", "00"},
                                                           {"RL", "02"}}};

// INPUT/OUTPUT sX,pp = d1 X pp; sX,(sY) = d1 X Y 0.
struct PortOperation {
  std::string_view keyword;
  std::string_view direct;
  std::string_view indirect;
};
constexpr std::array<PortOperation, 2> kPortOperations{{{"INPUT", "A", "B"}, {"OUTPUT", "E", "F"}}};

// JUMP and CALL take the address as d3 d4; RETURN is a whole word.
struct FlowCondition {
  std::string_view condition;
  std::string_view jump;
  std::string_view call;
  std::string_view ret;
};
// The empty condition is the unconditional form: it matches a row whose operand1 is empty, as in
// JUMP 3C, which gives 813C.
constexpr std::array<FlowCondition, 5> kFlowConditions{{{"", "81", "83", "8080"},
                                                        {"Z", "91", "93", "9080"},
                                                        {"NZ", "95", "97", "9480"},
                                                        {"C", "99", "9B", "9880"},
                                                        {"NC", "9D", "9F", "9C80"}}};

struct InterruptForm {
  std::string_view keyword;
  std::string_view operand;
  std::string_view word;
};
// Keyword and operand are matched as a pair, since RETURNI has two words that differ only by its
// operand.
constexpr std::array<InterruptForm, 4> kInterruptForms{{{"RETURNI", "ENABLE", "80F0"},
                                                        {"RETURNI", "DISABLE", "80D0"},
                                                        {"ENABLE", "INTERRUPT", "8030"},
                                                        {"DISABLE", "INTERRUPT", "8010"}}};

template <typename Table>
const typename Table::value_type* find(const Table& table, std::string_view keyword) {
  for (const auto& entry : table)
    if (entry.keyword == keyword) return &entry;
  return nullptr;
}

// One character of a normalised operand ("" if the operand is shorter).
std::string_view characterAt(std::string_view operand, std::size_t index) {
  // The test keeps substr from throwing when the index lies beyond the end, as index 1 does for an
  // empty operand.
  return index < operand.size() ? operand.substr(index, 1) : std::string_view();
}

// The word put together from its pieces of text.
std::string join(std::initializer_list<std::string_view> pieces) {
  std::string word;
  for (std::string_view piece : pieces) word.append(piece);
  return word;
}

// The digit X of an operand "sX".
std::string_view registerDigit(std::string_view operand) { return characterAt(operand, 1); }

// The two digits of a constant, port or address operand ("k" or "label").
std::string_view operandValue(const SourceLine& row, const LabelValues& labels) {
  // An unknown label gives "" here, which leaves the word two digits short.
  if (row.operand2Kind == "label") return labels.value(row.operand2);
  return row.operand2;
}

// LOAD s3,4F gives 0 3 4F = 034F, while LOAD s3,sA gives C 3 A 0 = C3A0: in the register form the
// operation's number moves from the first digit to the last.
std::string encodeData(const DataOperation& op, const SourceLine& row, const LabelValues& labels) {
  const std::string_view x = registerDigit(row.operand1);
  if (row.operand2Kind == "sY") return join({"C", x, characterAt(row.operand2, 1), op.number});
  return join({op.number, x, operandValue(row, labels)});
}

// The digit of "(sY)" is at index 2, behind the bracket and the s: INPUT s2,(s7) gives B 2 7 0 =
// B270, and OUTPUT s2,1F gives E21F.
std::string encodePort(const PortOperation& op, const SourceLine& row, const LabelValues& labels) {
  const std::string_view x = registerDigit(row.operand1);
  if (row.operand2Kind == "(sY)") return join({op.indirect, x, characterAt(row.operand2, 2), "0"});
  return join({op.direct, x, operandValue(row, labels)});
}

std::string encodeFlow(const SourceLine& row, const LabelValues& labels) {
  for (const FlowCondition& flow : kFlowConditions) {
    if (flow.condition != row.operand1) continue;
    if (row.keyword == "RETURN") return std::string(flow.ret);
    // Only JUMP, CALL and RETURN are sent here, so what is left at this point is JUMP or CALL.
    // JUMP NZ,3C gives 95 3C = 953C.
    const std::string_view prefix = row.keyword == "JUMP" ? flow.jump : flow.call;
    return join({prefix, operandValue(row, labels)});
  }
  return "";
}

// As the last group tried, this is also where rows without an instruction end up: nothing matches
// and the word is empty.
std::string encodeInterrupt(const SourceLine& row) {
  for (const InterruptForm& form : kInterruptForms)
    if (form.keyword == row.keyword && form.operand == row.operand1) return std::string(form.word);
  return "";
}

}  // namespace

std::string labelValue(const std::string& label, const LineTable& lines, const ConstantTable& constants) {
  std::string value;
  for (std::size_t i = 1; i <= constants.entries(); ++i)
    if (constants.entry(i).label == label) value = constants.entry(i).value;
  for (std::size_t i = 1; i <= lines.lastRowToWalk(); ++i)
    if (lines.row(i).label == label) value = lines.row(i).address;
  return value;
}

LabelValues::LabelValues(const LineTable& lines, const ConstantTable& constants) {
  // Later entries replace earlier ones, and rows come after the constants, as in labelValue.
  // Most rows carry no label: only the last of them gives the value of the empty name.
  values_.reserve(constants.entries() + lines.rows() + 1);
  // For a repeated label insert_or_assign keeps the first key and replaces only the pointer; both
  // keys have the same text, so lookups are unaffected.
  for (std::size_t i = 1; i <= constants.entries(); ++i)
    values_.insert_or_assign(constants.entry(i).label, &constants.entry(i).value);
  const SourceLine* lastWithoutLabel = nullptr;
  for (std::size_t i = 1; i <= lines.lastRowToWalk(); ++i) {
    const SourceLine& row = lines.row(i);
    if (row.label.empty()) {
      lastWithoutLabel = &row;
    } else {
      values_.insert_or_assign(row.label, &row.address);
    }
  }
  if (lastWithoutLabel != nullptr) values_.insert_or_assign(lastWithoutLabel->label, &lastWithoutLabel->address);
}

// Both arms give a string_view, so no temporary string is made that the result could outlive; it
// views the table's own string.
std::string_view LabelValues::value(std::string_view label) const {
  const auto found = values_.find(label);
  return found == values_.end() ? std::string_view{} : *found->second;
}

// Walks both tables to encode a single row, so a caller with many rows should build one
// LabelValues and use the other overload.
std::string encodeInstruction(const SourceLine& row, const LineTable& lines, const ConstantTable& constants) {
  return encodeInstruction(row, LabelValues(lines, constants));
}

// No keyword belongs to two groups, so the order of the tests matters only in that encodeInterrupt
// takes whatever is left.
std::string encodeInstruction(const SourceLine& row, const LabelValues& labels) {
  if (const auto* op = find(kDataOperations, row.keyword)) return encodeData(*op, row, labels);
  // SR0 s5 gives D 5 0E = D50E.
  if (const auto* op = find(kShiftOperations, row.keyword)) return join({"D", registerDigit(row.operand1), op->code});
  if (const auto* op = find(kPortOperations, row.keyword)) return encodePort(*op, row, labels);
  if (row.keyword == "JUMP" || row.keyword == "CALL" || row.keyword == "RETURN") return encodeFlow(row, labels);
  return encodeInterrupt(row);
}

}  // namespace nuvrasm
