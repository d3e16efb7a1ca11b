#pragma once
// Helpers for the assembler's unit tests: console texts written line by line, and runs of the
// passes or of the whole program on a source held in memory.

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "assembler/app/driver.h"
#include "assembler/app/failure_reporter.h"
#include "assembler/passes/address_assigner.h"
#include "assembler/passes/assembly.h"
#include "assembler/passes/operand_resolver.h"
#include "assembler/passes/source_reader.h"
#include "assembler/passes/source_report.h"
#include "assembler/platform/fatal_error.h"
#include "common/failure/exit_status.h"
#include "tests/support/assembler/planted_failure_platform.h"

namespace nuvrasm_test {

// One row of a table of cases: a source and the console text it must give; the name labels
// the generated test.
struct SourceCase {
  const char* name;
  std::string source;
  std::string expected;
};

inline std::ostream& operator<<(std::ostream& out, const SourceCase& c) {
  return out << testing::PrintToString(std::string(c.name));
}

// Each line followed by a line feed, as the console ends them.
inline std::string lines(std::initializer_list<std::string_view> text) {
  std::string result;
  for (std::string_view line : text) result.append(line).push_back('\n');
  return result;
}

inline std::string lines(const std::vector<std::string>& text) {
  std::string result;
  for (const std::string& line : text) result.append(line).push_back('\n');
  return result;
}

inline std::string repeated(std::string_view line, std::size_t count) {
  std::string result;
  for (std::size_t i = 0; i < count; ++i) result.append(line).push_back('\n');
  return result;
}

// Standard-error lines about the source prog.nvx: each text prefixed with "prog.nvx:" and ended
// by a line feed.
inline std::string at(std::initializer_list<std::string_view> diagnostics) {
  std::string result;
  for (std::string_view line : diagnostics) result.append("prog.nvx:").append(line).push_back('\n');
  return result;
}

inline const std::string kBannerLines = lines({"NUVRASM - Assembler for the NUVRA processor - version 1.00", ""});

// What follows the pass 3 listing of a clean run: the lines of passes 4 to 7 and the completion line.
inline std::string afterPassThree(const std::string& baseName) {
  return lines({"", "PASS 4 - Writing formatted version of program to file 'format.nvx'", "",  //
                "", "PASS 5 - Assemble - Log file '" + baseName + ".log'.", "",                //
                "", "PASS 6 - Writing ROM template file '" + baseName + ".coe'.",
                "         Writing HEX file for simulation utilities '" + baseName + ".hex'.", "",  //
                "", "PASS 7 - Writing EDIF program ROM design file '" + baseName + ".edn'.", "",   //
                "", "NUVRASM complete.", ""});
}

// The template data file that the project ships, which pass 7 reads from the current directory.
inline std::string shippedTemplate() {
  std::ifstream in(std::string(NUVRA_SOURCE_DIR) + "/data/nuvrasm.dat", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One in-memory run of the passes; the source is the file prog.nvx.
struct InMemory {
  std::unique_ptr<nuvrasm::Assembly> assembly = std::make_unique<nuvrasm::Assembly>();
  nuvrasm::PlantedFailurePlatform platform;
  int status = -1;
};

// The whole program as main runs it: failures are reported, and the status is returned.
inline InMemory runProgramInMemory(const std::string& source, const std::vector<std::string>& arguments = {"prog"},
                                   bool withTemplate = true) {
  InMemory run;
  run.platform.files["prog.nvx"] = source;
  if (withTemplate) run.platform.files["nuvrasm.dat"] = shippedTemplate();
  run.status = nuvrasm::runAssemblerReportingFailures(arguments, *run.assembly, run.platform);
  return run;
}

// The console of pass `pass` alone (1, 2 or 3) after the earlier passes ran cleanly.
struct PassRun {
  std::unique_ptr<nuvrasm::Assembly> assembly = std::make_unique<nuvrasm::Assembly>();
  std::string console;
  bool sourceError = false;
};
inline PassRun runPass(int pass, const std::string& source) {
  using nuvrasm::PassOutcome;
  PassRun run;
  nuvrasm::PlantedFailurePlatform platform;
  platform.files["prog.nvx"] = source;
  run.assembly->openedName = "prog.nvx";
  auto file = platform.openInput("prog.nvx");
  nuvrasm::SourceReport report(platform, run.assembly->openedName);
  PassOutcome outcome = nuvrasm::readSource(*file, *run.assembly, report);
  if (pass > 1) {
    EXPECT_EQ(outcome, PassOutcome::Clean) << "pass 1 failed: " << platform.console;
    platform.console.clear();
    outcome = nuvrasm::assignAddresses(*run.assembly, report);
  }
  if (pass > 2) {
    EXPECT_EQ(outcome, PassOutcome::Clean) << "pass 2 failed: " << platform.console;
    platform.console.clear();
    outcome = nuvrasm::resolveOperands(*run.assembly, report);
  }
  run.console = platform.console;
  run.sourceError = outcome == PassOutcome::SourceError;
  return run;
}

}  // namespace nuvrasm_test
