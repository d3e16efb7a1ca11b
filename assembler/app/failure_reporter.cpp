#include "assembler/app/failure_reporter.h"

#include <string>
#include <string_view>

#include "assembler/app/driver.h"
#include "assembler/passes/error_block.h"
#include "assembler/passes/source_text.h"
#include "assembler/platform/program_name.h"
#include "common/failure/contact_lines.h"
#include "common/failure/diagnostic_line.h"
#include "common/failure/exit_status.h"
#include "common/failure/run_reporting_failures.h"

namespace nuvrasm {
namespace {

constexpr std::size_t kWideIndent = 24;
constexpr std::size_t kNarrowIndent = 4;

constexpr std::string_view kOutOfLimits =
    "EXECUTE FAILURE - NUVRASM Operation out of limits.\n"
    "                  You have encountered an unexpected problem and\n"
    "                  your NVX file would be an interesting test case.\n";

constexpr std::string_view kOutOfMemory =
    "EXECUTE FAILURE - NUVRASM Out of memory.\n"
    "                  This is unlikely to reflect the memory capacity\n"
    "                  of your machine, but more likely the limits of\n"
    "                  this simple program.\n"
    "                  Please try to reduce the size of your NVX file\n"
    "                  by using shorter comments and labels.\n"
    "                  Your NVX file would be a useful test case,\n"
    "                  so please consider sending it to:- \n";

constexpr std::string_view kProgramFileMissing =
    "ERROR - Could not locate program file called '{}'.\n"
    "        Please check that the NVX file is avaialble to NUVRASM.\n";

constexpr std::string_view kDataFileMissing =
    "FILE ERROR - Could not locate data file called 'nuvrasm.dat'.\n"
    "             Please check that this file is located in the same\n"
    "             directory as NUVRASM.EXE.\n";

constexpr std::string_view kUnexpected =
    "err number = {}\n"
    "I did not expect this to happen!\n"
    "Please could you send your program file and version details to :-\n";

void writeContactLines(Platform& platform, std::size_t indent) {
  for (const std::string& line : nuvra::contactLines(indent)) platform.writeLine(line);
}

void reportOutOfLimits(Platform& platform) {
  platform.writeLine("");
  writeTextLines(platform, kOutOfLimits);
  writeSendNvxFileRequest(platform);
}

// kOutOfMemory already ends in the request to send the file, so only the contact lines and the
// closing empty line are added here.
void reportOutOfMemory(Platform& platform) {
  platform.writeLine("");
  writeTextLines(platform, kOutOfMemory);
  writeContactLines(platform, kWideIndent);
  platform.writeLine("");
}

void reportFileNotFound(const FatalError& failure, const Assembly& assembly, Platform& platform) {
  platform.writeLine("");
  // The kind of input travels with the failure. openSource stores sourceName before it opens the
  // file, so the name is there to print when that opening fails.
  if (failure.input() == nuvra::InputKind::CommandLine) {
    writeTextLines(platform, fillPlaceholders(kProgramFileMissing, {assembly.sourceName}));
  } else {
    writeTextLines(platform, kDataFileMissing);
  }
}

void reportUnexpected(int code, Platform& platform) {
  // The code must not be negative: the cast to an unsigned type would turn it into a huge number.
  // Unlike the other blocks, this one starts without an empty line.
  writeTextLines(platform, fillPlaceholders(kUnexpected, {numberAsPrinted(static_cast<std::size_t>(code))}));
  writeContactLines(platform, kNarrowIndent);
}

}  // namespace

void reportFailure(const FatalError& failure, const Assembly& assembly, Platform& platform) {
  // Written first, so that the failure line is already out if printing the block throws; main
  // swallows such an exception.
  platform.writeDiagnostic(nuvra::failureLine(kProgramName, failure.subject(), nuvra::failureText(failure)));
  // There is no default: a new FailureKind needs its own case here, or it gets the failure line
  // and no block.
  switch (failure.kind()) {
    case FailureKind::OutOfLimits:
      return reportOutOfLimits(platform);
    case FailureKind::OutOfMemory:
      return reportOutOfMemory(platform);
    case FailureKind::FileNotFound:
      return reportFileNotFound(failure, assembly, platform);
    case FailureKind::Unexpected:
      return reportUnexpected(failure.code(), platform);
  }
}

int runAssemblerReportingFailures(const std::vector<std::string>& arguments, Assembly& assembly, Platform& platform) {
  const auto block = [&](const FatalError& failure) {
    reportFailure(failure, assembly, platform);
    return nuvra::exit_status::kFailure;
  };
  return nuvra::runReportingFailures(
      [&] { return runAssembler(arguments, assembly, platform); }, block,
      [&](std::string_view) { return block(FatalError::unexpected(code::kInternalError)); });
}

}  // namespace nuvrasm
