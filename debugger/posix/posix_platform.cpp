#include "debugger/posix/posix_platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/failure/diagnostic_line.h"
#include "common/files/input_file.h"
#include "common/files/line_file.h"
#include "common/text/line_bound.h"
#include "debugger/posix/system_platform.h"
#include "debugger/session/fatal_error.h"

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

long long clockResolution() {
  timespec resolution{};
  ::clock_getres(kClock, &resolution);
  return resolution.tv_sec * 1'000'000'000LL + resolution.tv_nsec;
}

long long flushInterval() {
  const long long step = clockResolution();
  return step < PosixPlatform::kFlushIntervalNs / 2 ? PosixPlatform::kFlushIntervalNs - step
                                                    : PosixPlatform::kFlushIntervalNs / 2;
}

// The clock's resolution is added, so that a sequence never ends sooner than its time.
long long sequenceTimeout() { return PosixPlatform::kSequenceTimeoutNs + clockResolution(); }

// The hint while a sequence is held on a terminal and no input has come since: glances go on, to
// end the sequence in time, but need not look at the keyboard. Arriving input sets it to 1.
constexpr int kOnlySequenceTime = 2;

int millisecondsRoundedUp(long long nanoseconds) { return static_cast<int>((nanoseconds + 999'999) / 1'000'000); }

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
      errorFd_(errorFd),
      terminal_(inputFd),
      regularInput_(isRegularFile(inputFd)),
      keys_(inputFd, nuvra::InputBuffer::OnReadError::EndInput),
      console_(outputFd, kFlushSize),
      lastFlush_(now()),
      flushInterval_(flushInterval()),
      sequenceTimeout_(sequenceTimeout()) {
  useKeyHint(Terminal::inputFlag());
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
  if (!console_.append(text)) consoleFailed(errno);
  if (flushIsDue()) flush();
}

bool PosixPlatform::flushIsDue() const { return nanosecondsBetween(lastFlush_, now()) >= flushInterval_; }

void PosixPlatform::flush() {
  lastFlush_ = now();
  if (!console_.flush()) consoleFailed(errno);
}

// The text not written is dropped; the first failure is thrown, and later ones change nothing,
// so that the failure block is still tried.
void PosixPlatform::consoleFailed(int error) {
  console_.discard();
  if (consoleFailed_) return;
  consoleFailed_ = true;
  throw FatalError::fromSystem(error, std::string(nuvra::kStandardOutputName));
}

KeyScan PosixPlatform::scanBuffered() const {
  if (endedSequence_ > 0) return {endedSequence_, true};
  const KeyScan scan = scanKey(keys_.bytes());
  if (!scan.complete && scan.length > nuvra::kLineBound)
    throw FatalError::outOfMemory()
        .about(std::string(nuvra::kStandardInputName))
        .because(nuvra::overTheLineBound("a key"));
  return scan;
}

bool PosixPlatform::keyBuffered() const {
  const KeyScan scan = scanBuffered();
  return scan.complete || (keys_.ended() && scan.length > 0);
}

// The start of a key on a terminal, waiting for the rest of its bytes.
bool PosixPlatform::sequencePending() const {
  return terminal_.isTerminal() && !keys_.empty() && !keys_.ended() && !scanBuffered().complete;
}

long long PosixPlatform::sequenceTimeLeftNs() const {
  return sequenceTimeout_ - nanosecondsBetween(lastKeyByte_, now());
}

// A sequence whose next byte did not come in time ends where it is, one key.
void PosixPlatform::endStaleSequence() {
  if (sequencePending() && sequenceTimeLeftNs() <= 0) endedSequence_ = scanBuffered().length;
}

std::string PosixPlatform::takeKey() {
  const KeyScan scan = scanBuffered();
  std::string key(keys_.bytes().substr(0, scan.length));
  keys_.consume(scan.length);
  endedSequence_ = 0;
  return key;
}

void PosixPlatform::readKeys(bool mayWait) {
  endStaleSequence();  // the bytes read now do not join a sequence whose time is up
  // Cleared before the read: input that comes after it raises the flag again.
  if (terminal_.signalsInput()) Terminal::inputFlag() = 0;
  const std::size_t got = keys_.fill(mayWait);
  if (got > 0) lastKeyByte_ = now();
  if (got == nuvra::InputBuffer::kChunk) Terminal::inputFlag() = 1;  // more may be there
}

// The hint stays up while a key is buffered or, without a signal to tell, while the input may
// still hold something; it goes down only right before a read, or for good at the end. While a
// sequence is held it stays up too, so that the glances end the sequence in time.
void PosixPlatform::updateHint() {
  const int hint = Terminal::inputFlag();
  if (keyBuffered() || (!terminal_.signalsInput() && !keys_.ended())) {
    Terminal::inputFlag() = 1;
  } else if (keys_.ended()) {
    Terminal::inputFlag() = 0;
  } else if (sequencePending()) {
    if (hint == 0) setHint(kOnlySequenceTime);
  } else if (hint == kOnlySequenceTime) {
    setHint(0);
  }
}

// Input that came while the hint was being changed raises it again.
void PosixPlatform::setHint(int value) {
  Terminal::inputFlag() = value;
  if (readableNow(inputFd_)) Terminal::inputFlag() = 1;
}

std::optional<std::string> PosixPlatform::waitKey() {
  flush();
  for (;;) {
    endStaleSequence();
    if (keyBuffered() || keys_.ended()) break;
    // The next byte of a held sequence is waited for only as long as its time lasts.
    if (sequencePending() && !waitReadable(inputFd_, millisecondsRoundedUp(sequenceTimeLeftNs()))) continue;
    readKeys(true);
  }
  std::optional<std::string> key;
  if (keyBuffered()) key = takeKey();
  updateHint();
  return key;
}

std::optional<std::string> PosixPlatform::pollKey() {
  endStaleSequence();
  // While only a held sequence's time runs, nothing new has come to be read.
  const bool inputMayHaveCome = !terminal_.signalsInput() || Terminal::inputFlag() != kOnlySequenceTime;
  if (!keyBuffered() && !keys_.ended() && inputMayHaveCome) {
    // Cleared before looking: input that comes after the look raises the flag again.
    if (terminal_.signalsInput()) Terminal::inputFlag() = 0;
    if (regularInput_ || readableNow(inputFd_)) readKeys(false);
  }
  std::optional<std::string> key;
  if (keyBuffered()) key = takeKey();
  updateHint();
  return key;
}

std::optional<nuvra::InputBuffer::Line> PosixPlatform::readTypedLine() {
  if (!terminal_.isTerminal()) return keys_.takeLine();
  // An edited line: the terminal hands it over whole, so nothing of it stays behind here and
  // keys typed ahead stay keys.
  LineModeScope lineMode(terminal_);
  nuvra::InputBuffer typed(inputFd_, nuvra::InputBuffer::OnReadError::EndInput);
  return typed.takeLine();
}

std::optional<std::string> PosixPlatform::readReply() {
  flush();
  std::optional<nuvra::InputBuffer::Line> line;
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

bool PosixPlatform::exists(const std::string& name) { return nuvra::fileExists(name); }

std::unique_ptr<nuvra::LineReader> PosixPlatform::openProgram(const std::string& name) {
  return nuvra::openLineFile(name);
}

// The console text before the line goes out first, so that where both streams reach one log
// the line stands after what happened before it. A console that fails then is thrown after
// the line, as flush would throw it.
void PosixPlatform::writeDiagnostic(std::string_view line) {
  lastFlush_ = now();
  const bool consoleWritten = console_.flush();
  const int error = errno;
  nuvra::writeDiagnosticLine(errorFd_, line);
  if (!consoleWritten) consoleFailed(error);
}

std::unique_ptr<Platform> makeSystemPlatform() {
  return std::make_unique<PosixPlatform>(STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO);
}

}  // namespace nuvradbg
