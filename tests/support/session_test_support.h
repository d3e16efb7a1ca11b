#pragma once
// What the session tests share: a program of words from address 00, the console text a
// session has written since the last look, and a step display with a few registers set.

#include <initializer_list>
#include <string>
#include <utility>

#include "debugger/session/session.h"
#include "expected_dialogue.h"
#include "processor/program_loader.h"

namespace nuvradbg {

// Words placed from address 00 on; every other address holds 0000 (LOAD s0,00).
inline nuvra::ProgramMemory program(std::initializer_list<const char*> words) {
  nuvra::ProgramMemory memory;
  memory.fill(nuvra::InstructionWord::from("0000"));
  int address = 0;
  for (const char* word : words) memory[address++] = nuvra::InstructionWord::from(word);
  return memory;
}

// The console text since the last call.
inline std::string taken(Session& session) {
  std::string text = session.output();
  session.clearOutput();
  return text;
}

// Continuous execution until the session waits for something else, with all it printed.
inline std::string runUntilItWaits(Session& session) {
  std::string text;
  while (session.run(1 << 20) == SessionStatus::Running) text += taken(session);
  return text + taken(session);
}

inline nuvra_test::dbg::Shown shown(const char* address, const char* word, const char* text,
                                    std::initializer_list<std::pair<int, const char*>> registers = {}) {
  nuvra_test::dbg::Shown s;
  s.address = address;
  s.word = word;
  s.text = text;
  for (const auto& [r, value] : registers) s.registers[static_cast<std::size_t>(r)] = value;
  return s;
}

}  // namespace nuvradbg
