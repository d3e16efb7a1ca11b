#include "assembler/in_memory/assemble_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "common/files/text_lines.h"
#include "tests/assembler/assembler_test_support.h"

namespace nuvrasm {
namespace {

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string text(const nuvra::InstructionWord& word) { return std::string(word.text()); }

// The diagnostics as nuvrasm writes them on standard error.
std::string asStandardError(const AssembledSource& result, std::string_view sourceName) {
  std::string lines;
  for (const SourceDiagnostic& d : result.diagnostics) {
    lines.append(sourceName).append(":").append(std::to_string(d.line)).append(": ");
    lines.append(diagnosticKindWord(d.kind)).append(": ").append(d.text).append("\n");
  }
  return lines;
}

TEST(AssembleSource, GivesTheWordsOfTheInstructionTable) {
  const AssembledSource result = assembleSource(
      "; a comment\n"
      "\n"
      "start:  LOAD s0, 03\n"
      "        CALL sub\n"
      "done:   JUMP done\n"
      "sub:    RETURN\n"
      "        ADDRESS FF\n"
      "        JUMP start\n");
  ASSERT_TRUE(result.clean());
  EXPECT_TRUE(result.diagnostics.empty());
  EXPECT_EQ(text(result.words[0x00]), "0003");
  EXPECT_EQ(text(result.words[0x01]), "8303");
  EXPECT_EQ(text(result.words[0x02]), "8102");
  EXPECT_EQ(text(result.words[0x03]), "8080");
  EXPECT_EQ(text(result.words[0x04]), "0000");  // the gap before FF
  EXPECT_EQ(text(result.words[0xFE]), "0000");
  EXPECT_EQ(text(result.words[0xFF]), "8100");

  const nuvra::SourceMap& map = result.sourceMap;
  EXPECT_EQ(map.line(0x00), 3u);  // lines as an editor counts them, the empty one included
  EXPECT_EQ(map.line(0x03), 6u);
  EXPECT_EQ(map.line(0xFF), 8u);
  EXPECT_EQ(map.line(0x04), std::nullopt);
  EXPECT_EQ(map.address(5), 0x02);
  EXPECT_EQ(map.address(7), std::nullopt);  // ADDRESS gives no word
  EXPECT_EQ(map.label(0x02), "done");
  EXPECT_EQ(map.routine(0x02), "start");
  EXPECT_EQ(map.routine(0x03), "sub");
  EXPECT_EQ(map.routine(0xFF), "interrupt");
}

// The words in memory are those nuvrasm writes into the .coe, for every example.
TEST(AssembleSource, AgreesWithTheRomImageOfEveryExample) {
  int examples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(NUVRA_SOURCE_DIR) + "/examples")) {
    if (entry.path().extension() != ".nvx") continue;
    ++examples;
    const std::string source = fileText(entry.path());
    const nuvrasm_test::InMemory run = nuvrasm_test::runProgramInMemory(source);
    ASSERT_EQ(run.status, 0) << entry.path();
    nuvra::TextLines coe(run.platform.files.at("prog.coe"));
    const nuvra::ProgramMemory expected = nuvra::loadProgram(coe);

    const AssembledSource result = assembleSource(source);
    ASSERT_TRUE(result.clean()) << entry.path();
    for (int address = 0; address < nuvra::kProgramWords; ++address)
      EXPECT_EQ(text(result.words[address]), text(expected[address])) << entry.path() << " at " << address;
  }
  EXPECT_GE(examples, 4);
}

TEST(AssembleSource, NestedSubroutinesAreRoutinesOfTheirOwn) {
  const AssembledSource result = assembleSource(fileText(std::string(NUVRA_SOURCE_DIR) + "/examples/nested.nvx"));
  ASSERT_TRUE(result.clean());
  const nuvra::SourceMap& map = result.sourceMap;
  // start: 00 LOAD, 01 CALL times10, 02 OUTPUT, done: 03 JUMP done; times10: 04 ...
  EXPECT_EQ(map.routine(0x03), "start");  // done is jumped to, not called
  EXPECT_EQ(map.routine(0x04), "times10");
  for (int address = 0; address < 0xFF; ++address) {
    if (!map.line(address)) continue;
    const std::string& routine = map.routine(address);
    EXPECT_TRUE(routine == "start" || routine == "times10" || routine == "times4" || routine == "double")
        << address << " " << routine;
  }
}

// The same lines, in the same order, as the program's standard error: errors of all three
// checking passes, warnings and notes.
TEST(AssembleSource, GivesTheDiagnosticsOfTheProgram) {
  for (const std::string& source : {std::string("start: LOAD s0, 3\n        JUMP nowhere\n        BOGUS\n"),
                                    std::string("        load S1, 05\nx:      JUMP x\nx:      JUMP x\n"),
                                    std::string("        ENABLE INTERRUPT\nloop:   JUMP loop\n")}) {
    const nuvrasm_test::InMemory run = nuvrasm_test::runProgramInMemory(source);
    const AssembledSource result = assembleSource(source);
    EXPECT_NE(run.platform.diagnostics, "") << source;
    EXPECT_EQ(asStandardError(result, "prog.nvx"), run.platform.diagnostics) << source;
    EXPECT_EQ(result.clean(), run.status == 0) << source;
    EXPECT_FALSE(result.errorsLeftOut);
  }
}

TEST(AssembleSource, ASourceWithErrorsGivesNoWordsAndNoMap) {
  const AssembledSource result = assembleSource("go:     LOAD s0, 03\n        BOGUS\n", "mine.nvx");
  EXPECT_FALSE(result.clean());
  ASSERT_FALSE(result.diagnostics.empty());
  EXPECT_EQ(result.diagnostics.front().line, 2u);
  EXPECT_EQ(result.diagnostics.front().kind, DiagnosticKind::Error);
  EXPECT_EQ(text(result.words[0]), "");
  EXPECT_EQ(result.sourceMap.line(0), std::nullopt);
}

TEST(AssembleSource, SaysWhenErrorsWereLeftOut) {
  std::string source;
  for (std::size_t i = 0; i < SourceReport::kMaxErrors + 5; ++i) source += "        BOGUS\n";
  const AssembledSource result = assembleSource(source);
  EXPECT_TRUE(result.errorsLeftOut);
  std::size_t errors = 0;
  for (const SourceDiagnostic& d : result.diagnostics) errors += d.kind == DiagnosticKind::Error;
  EXPECT_EQ(errors, SourceReport::kMaxErrors);
}

TEST(RecordSource, GivesTheRowsAndEveryDiagnosticWithoutTheBound) {
  std::string source = "go:     LOAD s0, 03\n";
  for (std::size_t i = 0; i < SourceReport::kMaxErrors + 5; ++i) source += "        BOGUS\n";
  const SourceRecord record = recordSource(source);
  EXPECT_TRUE(record.sourceError);
  EXPECT_EQ(record.diagnostics.size(), SourceReport::kMaxErrors + 5);
  EXPECT_EQ(record.diagnostics.front().line, 2u);
  EXPECT_EQ(record.diagnostics.front().part, RowPart::Keyword);  // the word that is no instruction
  ASSERT_EQ(record.assembly->lines.rows(), SourceReport::kMaxErrors + 6);
  EXPECT_EQ(record.assembly->lines.row(1).label, "go");
  EXPECT_EQ(record.assembly->lines.row(1).code, "");  // nothing is encoded
  EXPECT_FALSE(recordSource("go: LOAD s0, 03\n").sourceError);
}

}  // namespace
}  // namespace nuvrasm
