#pragma once
// Helpers for the tests of passes 4 to 7: tables filled by hand as passes 1 to 3 leave them,
// fixtures read byte for byte, and file text built from lines with CR LF.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "assembler/passes/assembly.h"
#include "assembler/platform/fatal_error.h"
#include "scoped_temp_dir.h"
#include "tests/assembler/row_text.h"

namespace nuvrasm_test {

// The fields of one row after pass 3 (code is filled by pass 5).
struct Row {
  std::string address;
  std::string label;
  std::string keyword;
  std::string operand1;
  std::string operand2;
  std::string operand2Kind;
  std::string comment;
};

inline std::unique_ptr<nuvrasm::Assembly> makeAssembly(std::initializer_list<Row> rows,
                                                       const std::string& sourceName = "demo.nvx") {
  auto assembly = std::make_unique<nuvrasm::Assembly>();
  assembly->sourceName = sourceName;
  assembly->baseName = sourceName.substr(0, sourceName.size() - 4);
  for (const Row& row : rows) {
    nuvrasm::SourceLine& line = assembly->lines.row(assembly->lines.addRow());
    line.address = row.address;
    line.label = row.label;
    line.keyword = keywordNamed(row.keyword);
    line.operand1 = row.operand1;
    line.operand2 = row.operand2;
    line.operand2Kind = operandKindNamed(row.operand2Kind);
    line.comment = row.comment;
  }
  return assembly;
}

inline void addConstant(nuvrasm::Assembly& assembly, const std::string& label, const std::string& value) {
  nuvrasm::Constant& entry = assembly.constants.entry(assembly.constants.addEntry());
  entry.label = label;
  entry.value = value;
}

// The worked example demo.nvx as passes 1 to 3 leave it.
inline std::unique_ptr<nuvrasm::Assembly> demoAssembly() {
  auto assembly = makeAssembly({
      {"00", "", "", "", "", "", " demo program"},
      {"00", "", "CONSTANT", "limit", "3C", "", ""},
      {"00", "start", "LOAD", "s0", "00", "k", " clear counter"},
      {"01", "loop", "ADD", "s0", "01", "k", ""},
      {"02", "", "SUB", "s0", "limit", "label", " test"},
      {"03", "", "JUMP", "NZ", "loop", "label", ""},
      {"04", "", "OUTPUT", "s0", "(s1)", "(sY)", ""},
      {"05", "", "RETURN", "", "", "", ""},
  });
  addConstant(*assembly, "limit", "3C");
  return assembly;
}

// Each line followed by CR LF.
inline std::string fileText(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

inline std::string fixture(const std::string& relativePath) {
  return nuvra_test::readFile(std::string(NUVRA_FIXTURE_DIR) + "/" + relativePath);
}

// The console of the worked example up to the given pass line and the empty line after it.
inline std::string consoleThrough(const std::string& passLine) {
  const std::string full = fixture("demo/console.txt");
  const std::size_t at = full.find(passLine + "\n");
  EXPECT_NE(at, std::string::npos) << passLine;
  std::size_t end = full.find('\n', at) + 1;
  if (passLine.starts_with("PASS 6")) end = full.find('\n', end) + 1;  // its second line
  return full.substr(0, end) + "\n";
}

// The block of an Unexpected failure with its code.
inline std::string unexpectedBlock(const std::string& digits) {
  return "err number =  " + digits +
         " \n"
         "I did not expect this to happen!\n"
         "Please could you send your program file and version details to :-\n"
         "\n"
         "    Tobrin\n"
         "    Zentrik Ltd\n"
         "\n"
         "    email: nuvra-support@example.org\n";
}

// Runs the statement and returns the FatalError it throws; fails the test when none is thrown.
template <typename Statement>
nuvrasm::FatalError fatalErrorOf(Statement statement) {
  try {
    statement();
  } catch (const nuvrasm::FatalError& error) {
    return error;
  }
  ADD_FAILURE() << "no FatalError thrown";
  return nuvrasm::FatalError::unexpected(-1);
}

}  // namespace nuvrasm_test
