#include "common/files/replacing_output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/console/console_write.h"
#include "common/failure/fatal_error.h"

namespace nuvra {
namespace {

// Text written is collected up to this size: a few pages, reused for every block, since each
// page a short run touches costs about as much as a system call.
constexpr std::size_t kWriteBufferSize = 16 * 1024;
// A text at least this long, written when nothing is buffered, is taken to be a block of
// lines and written at once: copying it would only touch more pages.
constexpr std::size_t kDirectWriteSize = 1024;
// Links followed before the name counts as a loop, as the kernel counts them.
constexpr int kMaxLinkHops = 40;
// Of the replaced file's own name, the temporary name keeps this much, so that it stays
// within the file system's limit on a name wherever the name itself does.
constexpr std::size_t kKeptNameBytes = 100;
constexpr std::size_t kSuffixLength = 6;
// Fresh names tried when one is taken; each is one of 62^6, so running out means something
// other than chance is at work.
constexpr int kNameAttempts = 100;

// The temporary files being written, for the handler of an ending signal: at most the two
// files of pass 6 are open at once. A slot is set once its name is complete and cleared
// after the rename, so the handler only ever sees a whole name (one that is gone is harmless).
std::array<std::atomic<const char*>, 4> openTemporaries{};
static_assert(std::atomic<const char*>::is_always_lock_free, "read from a signal handler");

void track(const std::string& temporary) {
  for (auto& slot : openTemporaries) {
    const char* expected = nullptr;
    if (slot.compare_exchange_strong(expected, temporary.c_str())) return;
  }
}

void untrack(const std::string& temporary) {
  for (auto& slot : openTemporaries) {
    const char* expected = temporary.c_str();
    if (slot.compare_exchange_strong(expected, nullptr)) return;
  }
}

constexpr std::array kEndingSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Holds the ending signals back while a temporary file is created and not yet known to their
// handler, so that none can end the run in between and leave the file behind.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signalNumber : kEndingSignals) sigaddset(&ending, signalNumber);
    ::sigprocmask(SIG_BLOCK, &ending, &previous_);
  }
  ~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

void removeTemporariesAndEnd(int signalNumber) {
  for (auto& slot : openTemporaries) {
    if (const char* name = slot.load()) ::unlink(name);
  }
  ::signal(signalNumber, SIG_DFL);
  ::raise(signalNumber);
}

// The directory part of a path with its slash ("dir/"), "" for a name alone.
std::string_view directoryPart(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

// Characters for the temporary names, drawn from a generator seeded once per process with the
// process number, the clock and where the stack lies; two runs at once differ in at least
// the first, and O_EXCL settles what chance leaves.
std::string randomSuffix() {
  static std::uint64_t state = [] {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const int onStack = 0;
    return static_cast<std::uint64_t>(::getpid()) << 32 ^ static_cast<std::uint64_t>(now.tv_nsec) ^
           static_cast<std::uint64_t>(now.tv_sec) << 20 ^ reinterpret_cast<std::uintptr_t>(&onStack);
  }();
  static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // splitmix64: every state gives a well-mixed number.
  std::uint64_t mixed = (state += 0x9E3779B97F4A7C15u);
  mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9u;
  mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBu;
  mixed ^= mixed >> 31;
  std::string suffix(kSuffixLength, ' ');
  for (char& c : suffix) {
    c = kAlphabet[mixed % kAlphabet.size()];
    mixed /= kAlphabet.size();
  }
  return suffix;
}

int openRetrying(const std::string& path, int flags) {
  int descriptor;
  do {
    descriptor = ::open(path.c_str(), flags, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

// The path a symbolic link points to; a relative target is seen from the link's directory.
std::string linkTarget(const std::string& link, const std::string& name) {
  std::optional<std::string> target = readSymbolicLink(link);
  if (!target) throw FatalError::fromSystem(errno, name);
  if (target->starts_with('/')) return std::move(*target);
  return std::string(directoryPart(link)) + *target;
}

// Writes to an open descriptor; when `temporary` is set, renames it over `target` on close.
class PosixOutputFile : public OutputFile {
 public:
  PosixOutputFile(int descriptor, std::string name, std::string temporary, std::string target)
      : descriptor_(descriptor), name_(std::move(name)), temporary_(std::move(temporary)), target_(std::move(target)) {
    if (!temporary_.empty()) track(temporary_);
  }
  // A file that was not closed is a run that failed: its temporary file goes, the name keeps
  // what it held.
  ~PosixOutputFile() override {
    if (descriptor_ >= 0) ::close(descriptor_);
    discardTemporary();
  }
  PosixOutputFile(const PosixOutputFile&) = delete;
  PosixOutputFile& operator=(const PosixOutputFile&) = delete;

  void write(std::string_view text) override {
    // Written out before it would outgrow its buffer; a text longer than that grows it.
    if (pending_.size() + text.size() > kWriteBufferSize) writePending();
    // A block of lines collected by the caller goes out as it is, without a copy; the buffer
    // is taken only for shorter texts.
    if (pending_.empty() && text.size() >= kDirectWriteSize) return writeOut(text);
    if (pending_.capacity() == 0) pending_.reserve(kWriteBufferSize);
    pending_.append(text);
  }

  void close() override {
    if (descriptor_ < 0) return;
    writePending();
    const int descriptor = descriptor_;
    descriptor_ = -1;
    // Linux has closed the descriptor even when interrupted.
    if (::close(descriptor) != 0 && errno != EINTR) fail(errno);
    if (temporary_.empty()) return;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail(errno);
    untrack(temporary_);
    temporary_.clear();
  }

  // Gives the new file the owner and permission bits of the one it replaces. A user who may
  // not give a file away keeps it as their own, with the same bits.
  void keepOwnerAndMode(const struct stat& replaced) {
    if (replaced.st_uid != ::geteuid() || replaced.st_gid != ::getegid()) {
      [[maybe_unused]] const int ignored = ::fchown(descriptor_, replaced.st_uid, replaced.st_gid);
    }
    if (::fchmod(descriptor_, replaced.st_mode & 07777) != 0) fail(errno);
  }

 private:
  void writePending() {
    writeOut(pending_);
    pending_.clear();
  }

  void writeOut(std::string_view text) {
    if (!nuvra::writeWhole(descriptor_, text)) fail(errno);
  }

  [[noreturn]] void fail(int errorNumber) { throw FatalError::fromSystem(errorNumber, name_); }

  void discardTemporary() {
    if (temporary_.empty()) return;
    ::unlink(temporary_.c_str());
    untrack(temporary_);
    temporary_.clear();
  }

  int descriptor_;
  std::string name_;       // as the caller gave it, for the diagnostics
  std::string temporary_;  // empty: written directly, or already renamed
  std::string target_;
  std::string pending_;
};

std::unique_ptr<OutputFile> openDirectly(const std::string& name) {
  const int descriptor = openRetrying(name, O_WRONLY | O_CREAT | O_CLOEXEC);
  if (descriptor < 0) throw FatalError::fromSystem(errno, name);
  return std::make_unique<PosixOutputFile>(descriptor, name, std::string{}, std::string{});
}

// A new file beside `target`, made with O_EXCL so that no file of a user's or of another run
// is ever opened; a new file gets 0666 less the umask, as any created file does.
std::unique_ptr<OutputFile> createTemporary(const std::string& name, const std::string& target,
                                            const struct stat* replaced) {
  const EndingSignalsHeld held;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string temporary = temporaryNameFor(target, randomSuffix());
    const int descriptor = openRetrying(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC);
    if (descriptor < 0) {
      if (errno == EEXIST) continue;
      throw FatalError::fromSystem(errno, name);
    }
    auto file = std::make_unique<PosixOutputFile>(descriptor, name, std::move(temporary), target);
    if (replaced) file->keepOwnerAndMode(*replaced);
    return file;
  }
  throw FatalError::fromSystem(EEXIST, name);
}

}  // namespace

std::optional<std::string> readSymbolicLink(const std::string& link) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < target.size()) {
      target.resize(static_cast<std::size_t>(length));
      return target;
    }
    target.resize(target.size() * 2);  // cut short: try again with more room
  }
}

void removeTemporaryFilesOnEndingSignals() {
  for (const int signalNumber : kEndingSignals) {
    struct sigaction action {};
    action.sa_handler = removeTemporariesAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    struct sigaction previous {};
    // One call for the usual case; an ignored signal is given back its ignoring.
    if (::sigaction(signalNumber, &action, &previous) == 0 && previous.sa_handler == SIG_IGN)
      ::sigaction(signalNumber, &previous, nullptr);
  }
}

std::string temporaryNameFor(const std::string& target, const std::string& suffix) {
  const std::string_view directory = directoryPart(target);
  const std::string_view own = std::string_view(target).substr(directory.size(), kKeptNameBytes);
  std::string temporary;
  temporary.reserve(directory.size() + own.size() + suffix.size() + 2);
  temporary.append(directory).append(".").append(own).append(".").append(suffix);
  return temporary;
}

std::unique_ptr<OutputFile> createReplacingOutput(const std::string& name) {
  std::string target = name;
  struct stat status {};
  for (int hop = 0;; ++hop) {
    if (::lstat(target.c_str(), &status) != 0) {
      // Nothing of that name: a new file, unless its directory is missing, which creating
      // the temporary file reports with the same code as creating the file itself.
      if (errno == ENOENT) return createTemporary(name, target, nullptr);
      throw FatalError::fromSystem(errno, name);
    }
    if (!S_ISLNK(status.st_mode)) break;
    if (hop == kMaxLinkHops) throw FatalError::fromSystem(ELOOP, name);
    target = linkTarget(target, name);
  }
  // A directory fails here as before (EISDIR); devices and FIFOs have no contents to replace.
  if (!S_ISREG(status.st_mode)) return openDirectly(name);
  // A file its user may not write stays refused, as when it was written over in place.
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) throw FatalError::fromSystem(errno, name);
  return createTemporary(name, target, &status);
}

}  // namespace nuvra
