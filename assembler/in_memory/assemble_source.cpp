#include "assembler/in_memory/assemble_source.h"

#include <algorithm>
#include <memory>

#include "assembler/passes/address_assigner.h"
#include "assembler/passes/assembly.h"
#include "assembler/passes/operand_resolver.h"
#include "assembler/passes/program_encoding.h"
#include "assembler/passes/source_reader.h"
#include "assembler/passes/source_report.h"
#include "common/text/hex_digits.h"

namespace nuvrasm {
namespace {

class TextInput : public InputFile {
 public:
  explicit TextInput(std::string_view text) : rest_(text) {}
  std::size_t read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min(size, rest_.size());
    std::copy_n(rest_.data(), count, buffer);
    rest_.remove_prefix(count);
    return count;
  }

 private:
  std::string_view rest_;
};

// The passes' door to the outside: the console dropped, the diagnostics taken apart into
// their lines, no file at all.
class CollectingPlatform : public Platform {
 public:
  CollectingPlatform(std::string_view sourceName, AssembledSource& result) : sourceName_(sourceName), result_(result) {}

  void writeLine(std::string_view) override {}
  void silenceConsole() override {}  // there is no console to silence
  // The only plain diagnostics line of passes 1 to 3 says that more errors were found.
  void writeDiagnostic(std::string_view) override { result_.errorsLeftOut = true; }
  void writeSourceDiagnostic(std::string_view place, DiagnosticKind kind, std::string_view text) override {
    result_.diagnostics.push_back({lineOf(place), kind, std::string(text)});
  }
  bool exists(const std::string&) override { return false; }
  std::unique_ptr<InputFile> openInput(const std::string&) override { throw FatalError::fileNotFound(); }
  std::unique_ptr<OutputFile> createOutput(const std::string&) override { throw FatalError::unexpected(0); }
  std::string programDirectory() override { return ""; }

 private:
  // PLACE is "SOURCE:LINE:".
  std::size_t lineOf(std::string_view place) const {
    place.remove_prefix(std::min(place.size(), sourceName_.size() + 1));
    std::size_t line = 0;
    for (char c : place) {
      if (c < '0' || c > '9') break;
      line = line * 10 + static_cast<std::size_t>(c - '0');
    }
    return line;
  }

  std::string_view sourceName_;
  AssembledSource& result_;
};

std::vector<nuvra::SourceRow> sourceRows(const LineTable& lines) {
  std::vector<nuvra::SourceRow> rows;
  rows.reserve(lines.rows());
  for (std::size_t i = 1; i <= lines.rows(); ++i) {
    const SourceLine& row = lines.row(i);
    const int address = nuvra::twoDigitValue(row.address);
    if (address < 0) continue;
    rows.push_back({address, row.lineNumber, row.label, !row.code.empty()});
  }
  return rows;
}

// Passes 1 to 3 on the text; whether any found an error. Every checking pass runs, after a
// source error too, so the diagnostics name every faulty row.
bool checkSource(std::string_view text, Assembly& assembly, SourceReport& report) {
  TextInput input(text);
  bool faulty = readSource(input, assembly, report) == PassOutcome::SourceError;
  faulty |= assignAddresses(assembly, report) == PassOutcome::SourceError;
  faulty |= resolveOperands(assembly, report) == PassOutcome::SourceError;
  return faulty;
}

}  // namespace

SourceRecord recordSource(std::string_view text, std::string_view sourceName) {
  AssembledSource unused;
  CollectingPlatform platform(sourceName, unused);  // nothing reaches it: the diagnostics are taken
  SourceRecord record;
  record.assembly = std::make_unique<Assembly>();
  record.assembly->sourceName = record.assembly->openedName = std::string(sourceName);
  SourceReport report(platform, record.assembly->openedName);
  record.sourceError = checkSource(text, *record.assembly, report);
  record.diagnostics = report.takeDiagnostics();
  return record;
}

AssembledSource assembleSource(std::string_view text, std::string_view sourceName) {
  AssembledSource result;
  CollectingPlatform platform(sourceName, result);
  auto assembly = std::make_unique<Assembly>();  // the tables are large for the stack
  assembly->sourceName = assembly->openedName = std::string(sourceName);
  SourceReport report(platform, assembly->openedName);
  const bool faulty = checkSource(text, *assembly, report);
  report.writeDiagnostics();
  result.sourceError = faulty;
  if (faulty) return result;

  encodeRows(*assembly);
  const ProgramMemoryText memory = programMemory(assembly->lines);
  for (std::size_t address = 0; address < memory.size(); ++address)
    result.words[address] = nuvra::InstructionWord::from(memory[address]);
  const std::vector<nuvra::SourceRow> rows = sourceRows(assembly->lines);
  result.sourceMap = nuvra::SourceMap(rows, result.words);
  return result;
}

}  // namespace nuvrasm
