/*
 * Turns a FatalError into its failure line and a fixed console block, and builds the contact lines
 * that close most of these blocks. reportFailure picks the block by the failure's kind. For a
 * missing file it relies on the marker in the Assembly that tells which input was opened last, so
 * code that opens another input has to set that marker first. writeSendNvxFileRequest is also open
 * to callers outside, which print a block of their own before it.
 */
#include "failure_reporter.h"

#include <string>
#include <string_view>

#include "common/failure/diagnostic_line.h"
#include "error_block.h"
#include "source_text.h"

namespace nuvrasm {
namespace {

constexpr std::string_view kContactAddress = "nuvra-support@example.org";
constexpr std::string_view kMakerName = "Tobrin";
constexpr std::string_view kMakerCompany = "Zentrik Ltd";
constexpr std::size_t kWideIndent = 24;
constexpr std::size_t kNarrowIndent = 4;

constexpr std::string_view kOutOfLimits =
    "EXECUTE FAILURE - NUVRASM Operation out of limits.\n"
    "                  You have encountered an unexpected problem and\n"
    "                  your NVX file would be an interesting test case.\n";

// Kept out of kOutOfLimits because writeSendNvxFileRequest prints it below other blocks as well.
constexpr std::string_view kSendNvxFile = "                  please send your NVX file to:-";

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

// Name, company, an empty line and the contact line, each indented alike.
void writeContactLines(Platform& platform, std::size_t indent) {
  const std::string blanks(indent, ' ');
  platform.writeLine(blanks + std::string(kMakerName));
  platform.writeLine(blanks + std::string(kMakerCompany));
  // Written without the indent, so the line is truly empty and holds no blanks.
  platform.writeLine("");
  platform.writeLine(blanks + "email: " + std::string(kContactAddress));
}

void reportOutOfLimits(Platform& platform) {
  platform.writeLine("");
  writeTextLines(platform, kOutOfLimits);
  // The request brings its own closing empty line, so none is added here.
  writeSendNvxFileRequest(platform);
}

void reportOutOfMemory(Platform& platform) {
  platform.writeLine("");
  // This text contains its own request to send the file; calling writeSendNvxFileRequest here
  // would ask twice.
  writeTextLines(platform, kOutOfMemory);
  writeContactLines(platform, kWideIndent);
  platform.writeLine("");
}

void reportFileNotFound(const Assembly& assembly, Platform& platform) {
  platform.writeLine("");
  // The marker starts as Source and writeEdif changes it just before it opens the template. Only
  // the source block names a file; the other text has the data file's name built in.
  if (assembly.inputFileKind == InputFileKind::Source) {
    writeTextLines(platform, fillPlaceholders(kProgramFileMissing, {assembly.sourceName}));
  } else {
    writeTextLines(platform, kDataFileMissing);
  }
}

void reportUnexpected(int code, Platform& platform) {
  // A template that breaks off in the middle of a line arrives here with code 62, for example.
  // Codes must not be negative, since the cast would make them huge.
  writeTextLines(platform, fillPlaceholders(kUnexpected, {numberAsPrinted(static_cast<std::size_t>(code))}));
  writeContactLines(platform, kNarrowIndent);
}

}  // namespace

void writeSendNvxFileRequest(Platform& platform) {
  platform.writeLine(kSendNvxFile);
  platform.writeLine("");
  writeContactLines(platform, kWideIndent);
  platform.writeLine("");
}

void reportFailure(const FatalError& failure, const Assembly& assembly, Platform& platform) {
  // The failure line comes before the block, so it does not depend on the block being printed.
  platform.writeDiagnostic(nuvra::failureLine(kProgramName, failure.subject(), nuvra::failureText(failure)));
  // Each kind returns from its own case; a kind added without one would end with the failure line
  // alone.
  switch (failure.kind()) {
    case FailureKind::OutOfLimits:
      return reportOutOfLimits(platform);
    case FailureKind::OutOfMemory:
      return reportOutOfMemory(platform);
    case FailureKind::FileNotFound:
      return reportFileNotFound(assembly, platform);
    case FailureKind::Unexpected:
      return reportUnexpected(failure.code(), platform);
  }
}

}  // namespace nuvrasm
