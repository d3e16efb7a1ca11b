#include "debugger/app/failure_reporter.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/failure/contact_lines.h"
#include "common/failure/diagnostic_line.h"
#include "common/failure/exit_status.h"
#include "common/failure/run_reporting_failures.h"
#include "debugger/app/driver.h"
#include "debugger/app/program_name.h"

namespace nuvradbg {
namespace {

// An empty string in the list prints an empty line, which is how the blocks space their
// paragraphs.
void printLines(Platform& platform, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) platform.writeLine(line);
}

// The maker's name and company, an empty line and the e-mail line, after `indent` blanks.
void printContact(Platform& platform, std::size_t indent) {
  for (const std::string& line : nuvra::contactLines(indent)) platform.writeLine(line);
}

// The body is indented by 18 blanks, the width of "EXECUTE FAILURE - ", so it lines up under the
// program's name; the contact lines go further in, at 24.
void printOutOfLimits(Platform& platform) {
  printLines(platform, {
                           "",
                           "EXECUTE FAILURE - NUVRADBG Operation out of limits.",
                           "                  You have encountered an unexpected problem and",
                           "                  your COE file would be an interesting test case.",
                           "",
                           "                  please send your COE file, encountered problem,",
                           "                     and your associated NVX file to:-",
                           "",
                       });
  printContact(platform, 24);
  platform.writeLine("");
}

void printOutOfMemory(Platform& platform) {
  printLines(platform, {
                           "",
                           "EXECUTE FAILURE - NUVRADBG Out of memory.",
                           "                  This is unlikely to reflect the memory capacity",
                           "                  of your machine, but more likely the limits of",
                           "                  this simple program.",
                           "",
                           "                  Your COE file would be a useful test case,",
                           "                  so please consider sending it to:- ",
                           "",
                       });
  printContact(platform, 24);
  platform.writeLine("");
}

// The name is quoted as passed in, so an empty one shows as ''.
void printFileNotFound(Platform& platform, const std::string& programFileName) {
  platform.writeLine("");
  platform.writeLine("ERROR - Could not locate file called '" + programFileName + "'.");
  platform.writeLine("        Please check that the COE file is avaialble to NUVRASM.");
  platform.writeLine("");
}

// A number is written as the console writes numbers: a blank on each side of the digits.
void printUnexpected(Platform& platform, int code) {
  // This text already ends in a blank, so code 5 prints as "err number =  5 ", with two blanks
  // before the digit.
  std::string line = "err number = ";
  line += ' ';
  line += std::to_string(code);
  line += ' ';
  platform.writeLine(line);
  printLines(platform, {
                           "I did not expect this to happen!",
                           "Please could you send your COE file and version details to :-",
                           "",
                       });
  printContact(platform, 4);
}

}  // namespace

void writeFailureLine(const FatalError& failure, Platform& platform) {
  platform.writeDiagnostic(nuvra::failureLine(kProgramName, failure.subject(), nuvra::failureText(failure)));
}

// The failure line goes first, so it has been handed over even if a console write then throws.
// There is no default: a kind outside the four cases would print that line only.
void reportFailure(const FatalError& failure, const std::string& programFileName, Platform& platform) {
  writeFailureLine(failure, platform);
  switch (failure.kind()) {
    case FailureKind::OutOfLimits:
      return printOutOfLimits(platform);
    case FailureKind::OutOfMemory:
      return printOutOfMemory(platform);
    case FailureKind::FileNotFound:
      return printFileNotFound(platform, programFileName);
    case FailureKind::Unexpected:
      return printUnexpected(platform, failure.code());
  }
}

int runDebuggerReportingFailures(const std::vector<std::string>& arguments, Platform& platform) {
  // The block is printed once and written out at once; a console that fails meanwhile gets its
  // failure line, and the block is not tried again.
  const auto block = [&](const FatalError& failure) {
    try {
      reportFailure(failure, programFileName(arguments), platform);
      platform.flush();
    } catch (const FatalError& lost) {
      writeFailureLine(lost, platform);
    }
    return nuvra::exit_status::kFailure;
  };
  return nuvra::runReportingFailures(
      [&] { return runDebugger(arguments, platform); }, block,
      [&](std::string_view) { return block(FatalError::unexpected(code::kFileFailure)); });
}

}  // namespace nuvradbg
