#pragma once
// The decoded form of one program word: which row of the dispatch table claims it and the
// fields that its step needs, worked out once when the program is loaded.

#include <cstdint>

#include "processor/machine_state.h"

namespace nuvra {

// One operation per row of the dispatch table, in its order.
enum class Operation : std::uint8_t {
  Unclaimed,  // no group claims the word: the step changes nothing
  // flow group
  Jump,
  JumpZ,
  JumpNZ,
  JumpC,
  JumpNC,
  Call,
  CallZ,
  CallNZ,
  CallC,
  CallNC,
  Return,
  ReturnZ,
  ReturnNZ,
  ReturnC,
  ReturnNC,
  // data group: the constant form, then the register form
  LoadConstant,
  LoadRegister,
  AndConstant,
  AndRegister,
  OrConstant,
  OrRegister,
  XorConstant,
  XorRegister,
  AddConstant,
  AddRegister,
  AddCarryConstant,
  AddCarryRegister,
  SubConstant,
  SubRegister,
  SubCarryConstant,
  SubCarryRegister,
  // shift group
  ShiftRight0,
  ShiftRight1,
  ShiftRightX,
  ShiftRightA,
  RotateRight,
  ShiftLeft0,
  ShiftLeft1,
  ShiftLeftX,
  ShiftLeftA,
  RotateLeft,
  // port group
  OutputPort,
  OutputIndirect,
  InputPort,
  InputIndirect,
  // interrupt group
  EnableInterrupt,
  DisableInterrupt,
  ReturnInterruptEnable,
  ReturnInterruptDisable,
  // Not a row of the table: the mark, in the copy of the program that continuous runs execute,
  // of a word whose step takes the general path (see RunnableWord).
  FullStepOnly,
};

// A CALL, whatever its condition.
constexpr bool isCall(Operation operation) {
  switch (operation) {
    case Operation::Call:
    case Operation::CallZ:
    case Operation::CallNZ:
    case Operation::CallC:
    case Operation::CallNC:
      return true;
    default:
      return false;
  }
}

// A JUMP or a CALL, whatever its condition: the operations whose operand is a program address.
constexpr bool targetsAnAddress(Operation operation) {
  switch (operation) {
    case Operation::Jump:
    case Operation::JumpZ:
    case Operation::JumpNZ:
    case Operation::JumpC:
    case Operation::JumpNC:
      return true;
    default:
      return isCall(operation);
  }
}

// What the dispatch table makes of one word: the operation and every field a step needs,
// taken from the word as it stands.
struct DecodedWord {
  Operation operation = Operation::Unclaimed;
  std::uint8_t x = 0;  // register number of the second character (sX)
  std::uint8_t y = 0;  // register number of the third character (sY)
  // A register digit that the operation uses is outside the digit table or missing (a short
  // word); executing the word fails with OutOfLimits.
  bool registerOutOfLimits = false;
  ByteText operand{'0', '0'};     // the last two characters: constant, port or address
  std::uint8_t operandValue = 0;  // their value; a character outside the digit table counts 0
};

}  // namespace nuvra
