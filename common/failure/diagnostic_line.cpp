#include "common/failure/diagnostic_line.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "common/console/console_write.h"
#include "common/console/terminal_text.h"

namespace nuvra {
namespace {

// SIGPIPE held back for the life of the object; one that the writes raised is taken away
// before it is let through again. One that was already pending stays for its owner.
class HeldBrokenPipeSignal {
 public:
  HeldBrokenPipeSignal() {
    sigemptyset(&pipeSignal_);
    sigaddset(&pipeSignal_, SIGPIPE);
    held_ = ::pthread_sigmask(SIG_BLOCK, &pipeSignal_, &previous_) == 0;
    sigset_t pending;
    alreadyPending_ = held_ && ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
  }
  ~HeldBrokenPipeSignal() {
    if (!held_) return;
    if (raised_ && !alreadyPending_) {
      const timespec noWait{};
      while (::sigtimedwait(&pipeSignal_, nullptr, &noWait) < 0 && errno == EINTR) {
      }
    }
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  HeldBrokenPipeSignal(const HeldBrokenPipeSignal&) = delete;
  HeldBrokenPipeSignal& operator=(const HeldBrokenPipeSignal&) = delete;

  void noteRaised() { raised_ = true; }

 private:
  sigset_t pipeSignal_;
  sigset_t previous_;
  bool held_ = false;
  bool alreadyPending_ = false;
  bool raised_ = false;
};

// The sentence of a failure that carries neither an errno nor a sentence of its own.
std::string kindText(const FatalError& failure) {
  switch (failure.kind()) {
    case FailureKind::OutOfLimits:
      return "operation out of limits";
    case FailureKind::OutOfMemory:
      return systemErrorText(ENOMEM);
    case FailureKind::FileNotFound:
      return systemErrorText(ENOENT);
    case FailureKind::Unexpected:
      break;
  }
  if (failure.code() == code::kInternalError) return "internal error";
  if (failure.code() == code::kReadPastEnd) return "unexpected end of file";
  return "failed with code " + std::to_string(failure.code());
}

bool isControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

void showControlBytes(std::string& text) {
  for (char& c : text)
    if (isControlByte(c)) c = '?';
}

enum class TerminalFilter { Apply, AlreadyApplied };

void writeLine(int descriptor, std::string_view line, TerminalFilter filter) {
  std::string text;
  try {
    text.reserve(line.size() + 1);
    text.append(line);
    if (filter == TerminalFilter::Apply) showControlBytes(text);
    text.push_back('\n');
  } catch (...) {
    return;  // no storage for a diagnostics line: the console block still says it all
  }
  const int savedErrno = errno;
  // A diagnostics line quotes file names and source text, which must not drive a terminal.
  if (filter == TerminalFilter::Apply && isTerminal(descriptor)) TerminalText().show(text);
  HeldBrokenPipeSignal held;
  // A non-blocking standard error that is full for the moment is waited for, as a blocking one
  // would be; only one that refuses the line drops it.
  if (!writeWhole(descriptor, text) && errno == EPIPE) held.noteRaised();
  errno = savedErrno;
}

}  // namespace

std::string shownInDiagnostic(std::string_view text) {
  std::string shown(text);
  showControlBytes(shown);
  return shown;
}

void writeDiagnosticLine(int descriptor, std::string_view line) { writeLine(descriptor, line, TerminalFilter::Apply); }

void writeFilteredDiagnosticLine(int descriptor, std::string_view line) {
  writeLine(descriptor, line, TerminalFilter::AlreadyApplied);
}

void keepStandardErrorOpen() {
  if (::fcntl(STDERR_FILENO, F_GETFD) != -1 || errno != EBADF) return;
  const int null = ::open("/dev/null", O_WRONLY);
  if (null < 0 || null == STDERR_FILENO) return;
  ::dup2(null, STDERR_FILENO);
  ::close(null);
}

std::string failureLine(std::string_view program, std::string_view subject, std::string_view text) {
  std::string line(program);
  line += ": ";
  if (!subject.empty()) line.append(subject).append(": ");
  line += text;
  return line;
}

std::string systemErrorText(int errnoValue) { return std::strerror(errnoValue); }

std::string failureText(const FatalError& failure) {
  if (failure.systemError() != 0) return systemErrorText(failure.systemError());
  if (!failure.detail().empty()) return failure.detail();
  return kindText(failure);
}

}  // namespace nuvra
