#include "common/diagnostic_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace nuvra {
namespace {

// Reads until end of file, so the writing end must be closed first or this blocks.
std::string readAll(int descriptor) {
  std::string text;
  char buffer[256];
  for (ssize_t got; (got = ::read(descriptor, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  return text;
}

TEST(DiagnosticLine, WritesTheLineAndALineFeed) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  writeDiagnosticLine(ends[1], "prog.nvx:3: error: Unknown instruction");
  writeDiagnosticLine(ends[1], "");
  ::close(ends[1]);
  EXPECT_EQ(readAll(ends[0]), "prog.nvx:3: error: Unknown instruction\n\n");
  ::close(ends[0]);
}

TEST(DiagnosticLine, FailureLinesNameProgramSubjectAndText) {
  EXPECT_EQ(failureLine("nuvradbg", "d.coe", "Is a directory"), "nuvradbg: d.coe: Is a directory");
  // An empty subject drops its colon as well.
  EXPECT_EQ(failureLine("nuvrasm", "", "the input ended"), "nuvrasm: the input ended");
  EXPECT_EQ(systemErrorText(ENOSPC), "No space left on device");
}

}  // namespace
}  // namespace nuvra
