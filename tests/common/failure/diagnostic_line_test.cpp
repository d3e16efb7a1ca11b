#include "common/failure/diagnostic_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace nuvra {
namespace {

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

// A non-blocking pipe that is full when the line comes, drained a little later: the line still
// arrives whole after what was there.
TEST(DiagnosticLine, ABusyNonBlockingDescriptorIsWaitedFor) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  std::string filler;
  for (char block[4096] = {}; ::write(ends[1], block, sizeof block) > 0;) filler.append(sizeof block, '\0');
  ASSERT_FALSE(filler.empty());
  std::string received;
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    char piece[4096];
    for (ssize_t got; (got = ::read(ends[0], piece, sizeof piece)) > 0;) received.append(piece, got);
  });
  writeDiagnosticLine(ends[1], "prog.nvx:2: warning: label 'x' is also on line 1");
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);
  EXPECT_EQ(received, filler + "prog.nvx:2: warning: label 'x' is also on line 1\n");
}

// Into a pipe, as into a terminal: every control byte a name or quoted text holds is a "?", so
// the line stays one line; other bytes pass as they stand. A line whose caller made its parts
// fit keeps its own escape sequences.
TEST(DiagnosticLine, ShowsEachControlByteAsAQuestionMarkWhateverTheStream) {
  using namespace std::string_literals;
  const struct {
    std::string line;
    std::string shown;
  } cases[] = {
      {"a\nb.nvx:1: error: x", "a?b.nvx:1: error: x"},
      {"nuvrasim: in8:1: port '1\0' is not two hex digits"s, "nuvrasim: in8:1: port '1?' is not two hex digits"},
      {"nuvradbg: d\r\x1b[2J.coe: Is a directory", "nuvradbg: d??[2J.coe: Is a directory"},
      {"tab\there, bell\a, delete\x7f, unit\x1f", "tab?here, bell?, delete?, unit?"},
      {"caf\xc3\xa9 \x9b \xff ~ \x20", "caf\xc3\xa9 \x9b \xff ~  "},
  };
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::string expected;
  for (const auto& c : cases) {
    writeDiagnosticLine(ends[1], c.line);
    expected += c.shown + "\n";
    EXPECT_EQ(shownInDiagnostic(c.line), c.shown);
  }
  writeFilteredDiagnosticLine(ends[1], "\x1b[1mprog.nvx:1:\x1b[0m");
  ::close(ends[1]);
  EXPECT_EQ(readAll(ends[0]), expected + "\x1b[1mprog.nvx:1:\x1b[0m\n");
  ::close(ends[0]);
}

TEST(DiagnosticLine, FailureLinesNameProgramSubjectAndText) {
  EXPECT_EQ(failureLine("nuvradbg", "d.coe", "Is a directory"), "nuvradbg: d.coe: Is a directory");
  EXPECT_EQ(failureLine("nuvrasm", "", "the input ended"), "nuvrasm: the input ended");
  EXPECT_EQ(systemErrorText(ENOSPC), "No space left on device");
}

// --- A closed reader -------------------------------------------------------------------------

volatile sig_atomic_t brokenPipeSignals = 0;
void countBrokenPipe(int) { brokenPipeSignals = brokenPipeSignals + 1; }

bool isPending(int signal) {
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, signal) == 1;
}

bool isBlocked(int signal) {
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  return sigismember(&mask, signal) == 1;
}

// A pipe whose reading end is closed, with SIGPIPE counted instead of ending the test.
class ClosedPipe : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::pipe(ends_), 0);
    ::close(ends_[0]);
    struct sigaction counting {};
    counting.sa_handler = countBrokenPipe;
    sigemptyset(&counting.sa_mask);
    ASSERT_EQ(sigaction(SIGPIPE, &counting, &previous_), 0);
    brokenPipeSignals = 0;
  }
  void TearDown() override {
    ::close(ends_[1]);
    sigaction(SIGPIPE, &previous_, nullptr);
  }
  int writingEnd() const { return ends_[1]; }

 private:
  int ends_[2];
  struct sigaction previous_ {};
};

TEST_F(ClosedPipe, RaisesNoSignalAndLeavesTheMaskAndErrnoAsTheyWere) {
  errno = EAGAIN;
  writeDiagnosticLine(writingEnd(), "prog.nvx:3: error: Unknown instruction");
  EXPECT_EQ(errno, EAGAIN);
  EXPECT_EQ(brokenPipeSignals, 0);
  EXPECT_FALSE(isPending(SIGPIPE));
  EXPECT_FALSE(isBlocked(SIGPIPE));
}

TEST_F(ClosedPipe, KeepsASignalThatWasPendingBefore) {
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  ::raise(SIGPIPE);
  writeDiagnosticLine(writingEnd(), "line");
  EXPECT_TRUE(isPending(SIGPIPE));
  EXPECT_TRUE(isBlocked(SIGPIPE));
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);  // the pending signal arrives now
  EXPECT_EQ(brokenPipeSignals, 1);
}

TEST(DiagnosticLine, AFullOrClosedDescriptorIsDroppedQuietly) {
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  writeDiagnosticLine(full, "lost");
  ::close(full);
  writeDiagnosticLine(full, "lost too");  // closed by now
  SUCCEED() << "neither write may throw or end the process";
}

// --- What went wrong ------------------------------------------------------------------------

TEST(FailureText, IsTheSystemsWordsElseTheSentenceElseTheKind) {
  const struct {
    FatalError failure;
    std::string text;
  } cases[] = {
      {FatalError::fromSystem(EISDIR, "d.coe"), "Is a directory"},
      {FatalError::fromSystem(ENOSPC, "demo.log").because("ignored beside the errno"), "No space left on device"},
      {FatalError::unexpected(code::kReadPastEnd).because("the file is empty"), "the file is empty"},
      {FatalError::unexpected(code::kReadPastEnd), "unexpected end of file"},
      {FatalError::unexpected(code::kInternalError), "internal error"},
      {FatalError::unexpected(code::kAccessDenied), "failed with code 70"},
      {FatalError::outOfMemory(), "Cannot allocate memory"},
      {FatalError::fileNotFound(), "No such file or directory"},
      {FatalError::outOfLimits(), "operation out of limits"},
  };
  for (const auto& c : cases) EXPECT_EQ(failureText(c.failure), c.text) << c.text;
}

}  // namespace
}  // namespace nuvra
