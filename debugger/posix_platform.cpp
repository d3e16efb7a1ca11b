#include "posix_platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/console/console_write.h"
#include "common/failure/diagnostic_line.h"
#include "common/text/line_bound.h"
#include "common/console/terminal_text.h"
#include "fatal_error.h"
#include "program_file.h"
#include "system_platform.h"

namespace nuvradbg {

namespace {

bool isRegularFile(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// The coarse clock is read without a system call whatever the machine's clock source; its
// resolution (a few milliseconds) is taken off the interval so that output is never later.
constexpr clockid_t kClock = CLOCK_MONOTONIC_COARSE;

timespec now() {
  timespec t{};
  ::clock_gettime(kClock, &t);
  return t;
}

long long flushInterval() {
  timespec resolution{};
  ::clock_getres(kClock, &resolution);
  const long long step = resolution.tv_sec * 1'000'000'000LL + resolution.tv_nsec;
  return step < PosixPlatform::kFlushIntervalNs / 2 ? PosixPlatform::kFlushIntervalNs - step
                                                    : PosixPlatform::kFlushIntervalNs / 2;
}

long long nanosecondsBetween(const timespec& from, const timespec& to) {
  return (static_cast<long long>(to.tv_sec) - from.tv_sec) * 1'000'000'000LL + (to.tv_nsec - from.tv_nsec);
}

// Switches a terminal to an edited line with echo, and back to keys on every way out.
class LineModeScope {
 public:
  explicit LineModeScope(Terminal& terminal) : terminal_(terminal) { terminal_.lineMode(); }
  ~LineModeScope() { terminal_.keyMode(); }
  LineModeScope(const LineModeScope&) = delete;
  LineModeScope& operator=(const LineModeScope&) = delete;

 private:
  Terminal& terminal_;
};

}  // namespace

PosixPlatform::PosixPlatform(int inputFd, int outputFd, int errorFd)
    : inputFd_(inputFd),
      outputFd_(outputFd),
      errorFd_(errorFd),
      outputIsTerminal_(nuvra::isTerminal(outputFd)),
      consoleText_(outputIsTerminal_ && nuvra::characterSetIsUtf8()),
      terminal_(inputFd),
      regularInput_(isRegularFile(inputFd)),
      keys_(inputFd, InputBuffer::OnReadError::EndInput),
      lastFlush_(now()),
      flushInterval_(flushInterval()) {
  keyHint_ = &Terminal::inputFlag();
  Terminal::inputFlag() = 1;  // nothing has been looked at yet
}

PosixPlatform::~PosixPlatform() {
  try {
    flush();
  } catch (const FatalError&) {
    // Too late to report: the run is over.
  }
}

void PosixPlatform::write(std::string_view text) {
  out_.append(text);
  if (out_.size() >= kFlushSize || flushIsDue()) flush();
}

bool PosixPlatform::flushIsDue() const { return nanosecondsBetween(lastFlush_, now()) >= flushInterval_; }

void PosixPlatform::flush() {
  lastFlush_ = now();
  if (out_.empty()) return;
  if (outputIsTerminal_) consoleText_.show(out_);
  const bool written = nuvra::writeWhole(outputFd_, out_);
  const int error = errno;
  out_.clear();
  if (written || consoleFailed_) return;
  consoleFailed_ = true;
  throw FatalError::fromSystem(error, std::string(nuvra::kStandardOutputName));
}

KeyScan PosixPlatform::scanBuffered() const {
  const KeyScan scan = scanKey(keys_.bytes());
  if (!scan.complete && scan.length > kLineBound)
    throw FatalError::outOfMemory()
        .about(std::string(nuvra::kStandardInputName))
        .because(nuvra::overTheLineBound("a key"));
  return scan;
}

bool PosixPlatform::keyBuffered() const {
  const KeyScan scan = scanBuffered();
  return scan.complete || (keys_.ended() && scan.length > 0);
}

std::string PosixPlatform::takeKey() {
  const KeyScan scan = scanBuffered();
  std::string key(keys_.bytes().substr(0, scan.length));
  keys_.consume(scan.length);
  return key;
}

void PosixPlatform::readKeys(bool mayWait) {
  // Cleared before the read: input that comes after it raises the flag again.
  if (terminal_.signalsInput()) Terminal::inputFlag() = 0;
  if (keys_.fill(mayWait) == InputBuffer::kChunk) Terminal::inputFlag() = 1;  // more may be there
}

// The hint stays up while a key is buffered or, without a signal to tell, while the input may
// still hold something; it goes down only right before a read, or for good at the end.
void PosixPlatform::updateHint() {
  if (keyBuffered() || (!terminal_.signalsInput() && !keys_.ended())) {
    Terminal::inputFlag() = 1;
  } else if (keys_.ended()) {
    Terminal::inputFlag() = 0;
  }
}

std::optional<std::string> PosixPlatform::waitKey() {
  flush();
  while (!keyBuffered() && !keys_.ended()) readKeys(true);
  std::optional<std::string> key;
  if (keyBuffered()) key = takeKey();
  updateHint();
  return key;
}

std::optional<std::string> PosixPlatform::pollKey() {
  if (!keyBuffered() && !keys_.ended()) {
    // Cleared before looking: input that comes after the look raises the flag again.
    if (terminal_.signalsInput()) Terminal::inputFlag() = 0;
    if (regularInput_ || readableNow(inputFd_)) readKeys(false);
  }
  std::optional<std::string> key;
  if (keyBuffered()) key = takeKey();
  updateHint();
  return key;
}

std::optional<InputBuffer::Line> PosixPlatform::readTypedLine() {
  if (!terminal_.isTerminal()) return keys_.takeLine();
  // An edited line: the terminal hands it over whole, so nothing of it stays behind here and
  // keys typed ahead stay keys.
  LineModeScope lineMode(terminal_);
  InputBuffer typed(inputFd_, InputBuffer::OnReadError::EndInput);
  return typed.takeLine();
}

std::optional<std::string> PosixPlatform::readReply() {
  flush();
  std::optional<InputBuffer::Line> line;
  try {
    line = readTypedLine();
  } catch (const FatalError&) {
    write("\n");  // the prompt line ends before the failure block
    throw;
  }
  // A terminal's echo of Enter ends the prompt line; otherwise the debugger does.
  if (!line || !line->hadLineEnd || !terminal_.isTerminal()) write("\n");
  updateHint();
  if (!line) return std::nullopt;
  return std::move(line->text);
}

bool PosixPlatform::exists(const std::string& name) { return fileExists(name); }

std::unique_ptr<LineReader> PosixPlatform::openProgram(const std::string& name) { return openProgramFile(name); }

void PosixPlatform::writeDiagnostic(std::string_view line) { nuvra::writeDiagnosticLine(errorFd_, line); }

std::unique_ptr<Platform> makeSystemPlatform() {
  return std::make_unique<PosixPlatform>(STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO);
}

}  // namespace nuvradbg
