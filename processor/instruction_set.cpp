#include "processor/instruction_set.h"

#include <string>
#include <string_view>

#include "common/text/hex_digits.h"
#include "processor/digit_lookup.h"

namespace nuvra {
namespace {

// How a row recognises its words, by their characters as text.
enum class Test : std::uint8_t {
  FirstTwo,         // the first two characters equal `first`
  Word,             // the whole word equals `first`
  First,            // the first character equals `first`
  FirstAndLast,     // ... and the last character equals `last`
  FirstAndLastTwo,  // ... and the last two characters equal `last`
};

// Which fields the instruction uses, and so how its text continues after `text`.
enum class Form : std::uint8_t {
  Plain,             // text alone
  Address,           // text, aa
  RegisterConstant,  // text, X, ",", kk or pp
  RegisterRegister,  // text, X, ",s", Y
  Register,          // text, X
  RegisterIndirect,  // text, X, ",(s", Y, ")"
};

struct Row {
  Test test;
  std::string_view first;
  std::string_view last;
  Operation operation;
  Form form;
  std::string_view text;
};

// The dispatch table, tested in this order; the first row that holds claims the word.
constexpr Row kDispatchTable[] = {
    {Test::FirstTwo, "81", "", Operation::Jump, Form::Address, "JUMP "},
    {Test::FirstTwo, "91", "", Operation::JumpZ, Form::Address, "JUMP Z,"},
    {Test::FirstTwo, "95", "", Operation::JumpNZ, Form::Address, "JUMP NZ,"},
    {Test::FirstTwo, "99", "", Operation::JumpC, Form::Address, "JUMP C,"},
    {Test::FirstTwo, "9D", "", Operation::JumpNC, Form::Address, "JUMP NC,"},
    {Test::FirstTwo, "83", "", Operation::Call, Form::Address, "CALL "},
    {Test::FirstTwo, "93", "", Operation::CallZ, Form::Address, "CALL Z,"},
    {Test::FirstTwo, "97", "", Operation::CallNZ, Form::Address, "CALL NZ,"},
    {Test::FirstTwo, "9B", "", Operation::CallC, Form::Address, "CALL C,"},
    {Test::FirstTwo, "9F", "", Operation::CallNC, Form::Address, "CALL NC,"},
    {Test::Word, "8080", "", Operation::Return, Form::Plain, "RETURN"},
    {Test::Word, "9080", "", Operation::ReturnZ, Form::Plain, "RETURN Z"},
    {Test::Word, "9480", "", Operation::ReturnNZ, Form::Plain, "RETURN NZ"},
    {Test::Word, "9880", "", Operation::ReturnC, Form::Plain, "RETURN C"},
    {Test::Word, "9C80", "", Operation::ReturnNC, Form::Plain, "RETURN NC"},
    {Test::First, "0", "", Operation::LoadConstant, Form::RegisterConstant, "LOAD s"},
    {Test::FirstAndLast, "C", "0", Operation::LoadRegister, Form::RegisterRegister, "LOAD s"},
    {Test::First, "1", "", Operation::AndConstant, Form::RegisterConstant, "AND s"},
    {Test::FirstAndLast, "C", "1", Operation::AndRegister, Form::RegisterRegister, "AND s"},
    {Test::First, "2", "", Operation::OrConstant, Form::RegisterConstant, "OR s"},
    {Test::FirstAndLast, "C", "2", Operation::OrRegister, Form::RegisterRegister, "OR s"},
    {Test::First, "3", "", Operation::XorConstant, Form::RegisterConstant, "XOR s"},
    {Test::FirstAndLast, "C", "3", Operation::XorRegister, Form::RegisterRegister, "XOR s"},
    {Test::First, "4", "", Operation::AddConstant, Form::RegisterConstant, "ADD s"},
    {Test::FirstAndLast, "C", "4", Operation::AddRegister, Form::RegisterRegister, "ADD s"},
    {Test::First, "5", "", Operation::AddCarryConstant, Form::RegisterConstant, "ADDCY s"},
    {Test::FirstAndLast, "C", "5", Operation::AddCarryRegister, Form::RegisterRegister, "ADDCY s"},
    {Test::First, "6", "", Operation::SubConstant, Form::RegisterConstant, "SUB s"},
    {Test::FirstAndLast, "C", "6", Operation::SubRegister, Form::RegisterRegister, "SUB s"},
    {Test::First, "7", "", Operation::SubCarryConstant, Form::RegisterConstant, "SUBCY s"},
    {Test::FirstAndLast, "C", "7", Operation::SubCarryRegister, Form::RegisterRegister, "SUBCY s"},
    {Test::FirstAndLastTwo, "D", "0E", Operation::ShiftRight0, Form::Register, "SR0 s"},
    {Test::FirstAndLastTwo, "D", "0F", Operation::ShiftRight1, Form::Register, "SR1 s"},
    {Test::FirstAndLastTwo, "D", "0A", Operation::ShiftRightX, Form::Register, "SRX s"},
    {Test::FirstAndLastTwo, "D", "08", Operation::ShiftRightA, Form::Register, "SRA s"},
    {Test::FirstAndLastTwo, "D", "0C", Operation::RotateRight, Form::Register, "RR s"},
    {Test::FirstAndLastTwo, "D", "06", Operation::ShiftLeft0, Form::Register, "SL0 s"},
    {Test::FirstAndLastTwo, "D", "07", Operation::ShiftLeft1, Form::Register, "SL1 s"},
    {Test::FirstAndLastTwo, "D", "04", Operation::ShiftLeftX, Form::Register, "SLX s"},
    {Test::FirstAndLastTwo, "D", "00", Operation::ShiftLeftA, Form::Register, "SLA s"},
    {Test::FirstAndLastTwo, "D", "02", Operation::RotateLeft, Form::Register, "RL s"},
    {Test::First, "E", "", Operation::OutputPort, Form::RegisterConstant, "OUTPUT s"},
    {Test::FirstAndLast, "F", "0", Operation::OutputIndirect, Form::RegisterIndirect, "OUTPUT s"},
    {Test::First, "A", "", Operation::InputPort, Form::RegisterConstant, "INPUT s"},
    {Test::FirstAndLast, "B", "0", Operation::InputIndirect, Form::RegisterIndirect, "INPUT s"},
    {Test::Word, "8030", "", Operation::EnableInterrupt, Form::Plain, "ENABLE INTERRUPT"},
    {Test::Word, "8010", "", Operation::DisableInterrupt, Form::Plain, "DISABLE INTERRUPT"},
    {Test::Word, "80F0", "", Operation::ReturnInterruptEnable, Form::Plain, "RETURNI ENABLE"},
    {Test::Word, "80D0", "", Operation::ReturnInterruptDisable, Form::Plain, "RETURNI DISABLE"},
};

bool holds(const Row& row, std::string_view word) {
  switch (row.test) {
    case Test::FirstTwo:
      return word.starts_with(row.first);
    case Test::Word:
      return word == row.first;
    case Test::First:
      return word.starts_with(row.first);
    case Test::FirstAndLast:
    case Test::FirstAndLastTwo:
      return word.starts_with(row.first) && word.ends_with(row.last);
  }
  return false;
}

const Row* claimingRow(std::string_view word) {
  for (const Row& row : kDispatchTable)
    if (holds(row, word)) return &row;
  return nullptr;
}

bool usesX(Form form) { return form != Form::Plain && form != Form::Address; }
bool usesY(Form form) { return form == Form::RegisterRegister || form == Form::RegisterIndirect; }
bool usesOperand(Form form) { return form == Form::Address || form == Form::RegisterConstant; }

// The register number of the character at `index`; false when it is missing or no digit.
bool registerNumber(std::string_view word, std::size_t index, std::uint8_t& number) {
  if (index >= word.size() || !nuvra::isHexDigit(word[index])) return false;
  number = static_cast<std::uint8_t>(digitValue(word[index]));
  return true;
}

}  // namespace

DecodedWord decode(const InstructionWord& word) {
  const std::string_view text = word.text();
  DecodedWord decoded;
  const Row* row = claimingRow(text);
  if (row == nullptr) return decoded;
  decoded.operation = row->operation;
  bool registersValid = true;
  if (usesX(row->form)) registersValid = registerNumber(text, 1, decoded.x);
  if (usesY(row->form)) registersValid = registerNumber(text, 2, decoded.y) && registersValid;
  decoded.registerOutOfLimits = !registersValid;
  // A word of one character has no two-character field; its register digit is missing, so
  // it never executes and the default operand stays.
  if (usesOperand(row->form) && text.size() >= 2) {
    decoded.operand = {text[text.size() - 2], text[text.size() - 1]};
    decoded.operandValue = static_cast<std::uint8_t>(lookup::byteValue(decoded.operand));
  }
  return decoded;
}

PortOperation execute(const DecodedWord& decoded, MachineState& state, int following) {
  if (decoded.operation == Operation::Unclaimed) return {};  // a word no group claims changes nothing
  if (decoded.registerOutOfLimits) [[unlikely]]
    throwRegisterOutOfLimits(state);
  state.textWord = state.instruction;
  switch (decoded.operation) {
    case Operation::OutputPort:
      return port::output(decoded, state, decoded.operand, following);
    case Operation::OutputIndirect:
      return port::output(decoded, state, state.registers[decoded.y], following);
    case Operation::InputPort:
      return port::input(decoded, decoded.operand);
    case Operation::InputIndirect:
      return port::input(decoded, state.registers[decoded.y]);
    default: {
      int attention = 0;  // the end of the step looks at the state itself
      state.nextAddress = perform(decoded, state, following, attention);
      return {};
    }
  }
}

std::string instructionText(const InstructionWord& word) {
  const std::string_view text = word.text();
  const Row* row = claimingRow(text);
  if (row == nullptr) return {};
  // Characters are shown as they stand; a missing one is left out.
  auto at = [text](std::size_t index) { return index < text.size() ? text.substr(index, 1) : std::string_view{}; };
  auto lastTwo = [text] { return text.size() >= 2 ? text.substr(text.size() - 2) : text; };
  std::string result(row->text);
  switch (row->form) {
    case Form::Plain:
      break;
    case Form::Address:
      result += lastTwo();
      break;
    case Form::RegisterConstant:
      result += at(1);
      result += ',';
      result += lastTwo();
      break;
    case Form::RegisterRegister:
      result += at(1);
      result += ",s";
      result += at(2);
      break;
    case Form::Register:
      result += at(1);
      break;
    case Form::RegisterIndirect:
      result += at(1);
      result += ",(s";
      result += at(2);
      result += ')';
      break;
  }
  return result;
}

void throwRegisterOutOfLimits(const MachineState& state) {
  const std::string_view word = state.instruction.text();
  const std::string address(state.currentAddress.data(), state.currentAddress.size());
  std::string sentence = "the word " + std::string(word) + " at address " + address;
  const Row* row = claimingRow(word);
  std::size_t digit = 1;
  if (row != nullptr && usesX(row->form) && digit < word.size() && nuvra::isHexDigit(word[digit])) digit = 2;
  if (digit < word.size())
    sentence += " has the register digit " + std::string(1, word[digit]) + ", which is not 0 to F";
  else
    sentence += " has no register digit";
  throw FatalError::outOfLimits().because(sentence);
}

}  // namespace nuvra
