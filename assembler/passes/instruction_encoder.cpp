#include "assembler/passes/instruction_encoder.h"

#include <array>
#include <initializer_list>
#include <string_view>

namespace nuvrasm {
namespace {

// op sX,kk = n X kk; op sX,sY = C X Y n.
struct DataOperation {
  Keyword keyword;
  // First digit of the constant form, but last digit of the register form.
  std::string_view number;
};
constexpr std::array<DataOperation, 8> kDataOperations{{{Keyword::Load, "0"},
                                                        {Keyword::And, "1"},
                                                        {Keyword::Or, "2"},
                                                        {Keyword::Xor, "3"},
                                                        {Keyword::Add, "4"},
                                                        {Keyword::AddCy, "5"},
                                                        {Keyword::Sub, "6"},
                                                        {Keyword::SubCy, "7"}}};

// op sX = D X c1 c2.
struct ShiftOperation {
  Keyword keyword;
  std::string_view code;
};
constexpr std::array<ShiftOperation, 10> kShiftOperations{{{Keyword::Sr0, "0E"},
                                                           {Keyword::Sr1, "0F"},
                                                           {Keyword::Srx, "0A"},
                                                           {Keyword::Sra, "08"},
                                                           {Keyword::Rr, "0C"},
                                                           {Keyword::Sl0, "06"},
                                                           {Keyword::Sl1, "07"},
                                                           {Keyword::Slx, "04"},
                                                           {Keyword::Sla, "00"},
                                                           {Keyword::Rl, "02"}}};

// INPUT/OUTPUT sX,pp = d1 X pp; sX,(sY) = d1 X Y 0.
struct PortEncoding {
  Keyword keyword;
  std::string_view direct;
  std::string_view indirect;
};
constexpr std::array<PortEncoding, 2> kPortEncodings{{{Keyword::Input, "A", "B"}, {Keyword::Output, "E", "F"}}};

// JUMP and CALL take the address as d3 d4; RETURN is a whole word.
struct FlowEncoding {
  // Compared exactly with operand1, so a condition must arrive in upper case.
  std::string_view condition;
  std::string_view jump;
  std::string_view call;
  std::string_view ret;
};
constexpr std::array<FlowEncoding, 5> kFlowEncodings{{{"", "81", "83", "8080"},
                                                      {"Z", "91", "93", "9080"},
                                                      {"NZ", "95", "97", "9480"},
                                                      {"C", "99", "9B", "9880"},
                                                      {"NC", "9D", "9F", "9C80"}}};

struct InterruptForm {
  Keyword keyword;
  std::string_view operand;
  std::string_view word;
};
constexpr std::array<InterruptForm, 4> kInterruptForms{{{Keyword::ReturnI, "ENABLE", "80F0"},
                                                        {Keyword::ReturnI, "DISABLE", "80D0"},
                                                        {Keyword::Enable, "INTERRUPT", "8030"},
                                                        {Keyword::Disable, "INTERRUPT", "8010"}}};

// Needs entries with a keyword field. The pointer leads into the table itself, and nullptr lets
// encodeInstruction go on to the next table.
template <typename Table>
const typename Table::value_type* find(const Table& table, Keyword keyword) {
  for (const auto& entry : table)
    if (entry.keyword == keyword) return &entry;
  return nullptr;
}

// One character of a normalised operand ("" if the operand is shorter).
std::string_view characterAt(std::string_view operand, std::size_t index) {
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

// The two digits of a constant, port or address operand (a constant or a label).
std::string_view operandValue(const SourceLine& row, const LabelValues& labels) {
  // Only a label needs the lookup; a constant or port address already holds its digits, such as 2A
  // in LOAD s3,2A.
  if (row.operand2Kind == OperandKind::Label) return labels.value(row.operand2);
  return row.operand2;
}

// LOAD s3,s5 gives C, 3, 5 and 0, so C350; LOAD s3,2A gives 0, 3 and 2A, so 032A.
std::string encodeData(const DataOperation& op, const SourceLine& row, const LabelValues& labels) {
  const std::string_view x = registerDigit(row.operand1);
  if (row.operand2Kind == OperandKind::Register) return join({"C", x, characterAt(row.operand2, 1), op.number});
  return join({op.number, x, operandValue(row, labels)});
}

std::string encodePort(const PortEncoding& op, const SourceLine& row, const LabelValues& labels) {
  const std::string_view x = registerDigit(row.operand1);
  if (row.operand2Kind == OperandKind::PortRegister) return join({op.indirect, x, characterAt(row.operand2, 2), "0"});
  return join({op.direct, x, operandValue(row, labels)});
}

std::string encodeFlow(const SourceLine& row, const LabelValues& labels) {
  for (const FlowEncoding& flow : kFlowEncodings) {
    if (flow.condition != row.operand1) continue;
    if (row.keyword == Keyword::Return) return std::string(flow.ret);
    const std::string_view prefix = row.keyword == Keyword::Jump ? flow.jump : flow.call;
    return join({prefix, operandValue(row, labels)});
  }
  return "";
}

// Keyword and operand must both match, because RETURNI has two forms. Directives and rows without
// a keyword end up here too and get the empty string, as no form carries their keyword.
std::string encodeInterrupt(const SourceLine& row) {
  for (const InterruptForm& form : kInterruptForms)
    if (form.keyword == row.keyword && form.operand == row.operand1) return std::string(form.word);
  return "";
}

}  // namespace

LabelValues::LabelValues(const LineTable& lines, const ConstantTable& constants) {
  // Later entries replace earlier ones, and rows come after the constants.
  // Most rows carry no label: only the last of them gives the value of the empty name.
  values_.reserve(constants.entries() + lines.rows() + 1);
  for (std::size_t i = 1; i <= constants.entries(); ++i)
    values_.insert_or_assign(constants.entry(i).label, &constants.entry(i).value);
  const SourceLine* lastWithoutLabel = nullptr;
  for (std::size_t i = 1; i <= lines.lastRowToWalk(); ++i) {
    const SourceLine& row = lines.row(i);
    if (row.label.empty()) {
      lastWithoutLabel = &row;
    } else {
      // For a name already present only the pointer changes, so a row's address wins over a
      // constant of the same name. The map points at the table's text and copies none of it.
      values_.insert_or_assign(row.label, &row.address);
    }
  }
  // One insertion after the walk replaces one for each unlabelled row, with the same result.
  if (lastWithoutLabel != nullptr) values_.insert_or_assign(lastWithoutLabel->label, &lastWithoutLabel->address);
}

std::string_view LabelValues::value(std::string_view label) const {
  const auto found = values_.find(label);
  // An unknown name adds no digits, so a word built with it is shorter than four.
  return found == values_.end() ? std::string_view{} : *found->second;
}

std::string encodeInstruction(const SourceLine& row, const LabelValues& labels) {
  if (const auto* op = find(kDataOperations, row.keyword)) return encodeData(*op, row, labels);
  if (const auto* op = find(kShiftOperations, row.keyword)) return join({"D", registerDigit(row.operand1), op->code});
  if (const auto* op = find(kPortEncodings, row.keyword)) return encodePort(*op, row, labels);
  if (row.keyword == Keyword::Jump || row.keyword == Keyword::Call || row.keyword == Keyword::Return)
    return encodeFlow(row, labels);
  return encodeInterrupt(row);
}

}  // namespace nuvrasm
