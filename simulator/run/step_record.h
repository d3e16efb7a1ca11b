#pragma once
// One executed step as the run's writers see it: the state after the instruction, with the
// address and word it ran from, and its port operation if any.

#include <array>
#include <cstdint>
#include <string_view>

#include "simulator/run/port_values.h"

namespace nuvrasim {

enum class PortDirection : std::uint8_t { None, In, Out };

struct StepRecord {
  std::uint64_t step = 0;  // counted from 1
  int address = 0;         // of the instruction, 0 to 255
  std::string_view word;   // as the .coe holds it
  std::string_view text;   // the debugger's instruction text
  std::string_view label;  // the listing's name for the address, "" for none
  const std::array<ByteText, 16>* registers = nullptr;
  char carry = '0';
  char zero = '0';
  char interruptEnabled = '0';
  PortDirection direction = PortDirection::None;
  ByteText port{};
  ByteText value{};             // written or read
  bool afterInterrupt = false;  // the first step after a forced interrupt
  int stackPointer = 0;         // the call stack's pointer after the step, 0 to 15
};

}  // namespace nuvrasim
