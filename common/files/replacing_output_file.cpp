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
#include <utility>

#include "common/console/console_write.h"
#include "common/failure/ending_signals.h"
#include "common/failure/fatal_error.h"
#include "common/files/shown_name.h"

namespace nuvra {
namespace {

// Text written is collected up to this size: a few pages, reused for every block, since each
// page a short run touches costs about as much as a system call.
constexpr std::size_t kWriteBufferSize = 16 * 1024;
// A text at least this long, written when nothing is buffered, is taken to be a block of
// lines and written at once: copying it would only touch more pages.
constexpr std::size_t kDirectWriteSize = 1024;
// Of the replaced file's own name, the temporary name keeps this much, so that it stays
// within the file system's limit on a name wherever the name itself does.
constexpr std::size_t kKeptNameBytes = 100;
constexpr std::size_t kSuffixLength = 6;
// Fresh names tried when one is taken; each is one of 62^6, so running out means something
// other than chance is at work.
constexpr int kNameAttempts = 100;
// Lookups of a link's place after the first, where other runs keep replacing the file it leads
// to: each of them has to win the race again, so a few suffice.
constexpr int kLookupsAgain = 8;
// Links followed to find the empty file made through a dangling link, as many as the kernel
// follows.
constexpr int kLinkHops = 40;

// A file that this run made and removes again unless the run completes: a temporary file, or
// the empty file that a dangling link led to. Named from a descriptor of its directory, so
// that no path has to be long enough to reach it.
struct MadeFile {
  int directory = -1;
  std::string name;
};

// The files made and not yet done with, for the handler of an ending signal: at most the two
// files of pass 6 are open at once, each with a temporary file and perhaps a target it made. A
// slot is set once its file is complete and cleared before the file changes, so the handler
// only ever sees a whole name (one that is gone is harmless).
std::array<std::atomic<const MadeFile*>, 8> madeFiles{};
static_assert(std::atomic<const MadeFile*>::is_always_lock_free, "read from a signal handler");

void track(const MadeFile& file) {
  for (auto& slot : madeFiles) {
    const MadeFile* expected = nullptr;
    if (slot.compare_exchange_strong(expected, &file)) return;
  }
}

void untrack(const MadeFile& file) {
  for (auto& slot : madeFiles) {
    const MadeFile* expected = &file;
    if (slot.compare_exchange_strong(expected, nullptr)) return;
  }
}

const sigset_t& endingSignalSet() {
  static const sigset_t signals = nuvra::endingSignals();
  return signals;
}

// Holds the ending signals back while a file is made and not yet known to their handler, so
// that none can end the run in between and leave the file behind.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() { ::sigprocmask(SIG_BLOCK, &endingSignalSet(), &previous_); }
  ~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

void removeMadeFilesAndEnd(int signalNumber) {
  for (auto& slot : madeFiles) {
    if (const MadeFile* file = slot.load()) ::unlinkat(file->directory, file->name.c_str(), 0);
  }
  ::signal(signalNumber, SIG_DFL);
  ::raise(signalNumber);
}

// An open descriptor, closed with the object.
class Descriptor {
 public:
  explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
  Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    return *this;
  }
  ~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  int get() const { return descriptor_; }
  int release() { return std::exchange(descriptor_, -1); }

 private:
  int descriptor_;
};

// A name in a directory held open: the kernel's own place of a file.
struct DirectoryEntry {
  Descriptor directory;
  std::string name;
};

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

int openRetrying(int directory, const std::string& path, int flags) {
  int descriptor;
  do {
    descriptor = ::openat(directory, path.c_str(), flags, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

bool isSameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `name` in `directory` is itself the file of `status`, not a link to it.
bool holdsItself(const Descriptor& directory, const std::string& name, const struct stat& status) {
  struct stat own {};
  return ::fstatat(directory.get(), name.c_str(), &own, AT_SYMLINK_NOFOLLOW) == 0 && isSameFile(own, status);
}

bool isSymbolicLink(const Descriptor& directory, const std::string& name) {
  struct stat own {};
  return ::fstatat(directory.get(), name.c_str(), &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(own.st_mode);
}

// The directory that holds `name` as given, opened without reading or writing anything; a
// missing directory or a file used as one fails as creating the file itself would.
Descriptor directoryOf(const std::string& name) {
  const std::string_view directory = directoryPart(name);
  Descriptor opened(
      openRetrying(AT_FDCWD, directory.empty() ? "." : std::string(directory), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (opened.get() < 0) throw FatalError::fromSystem(errno, name);
  return opened;
}

// The file a link led to was replaced or moved by someone else between the lookup of the name
// and the check of its place: the name is looked up again.
struct PlaceGone {};

// The kernel cannot say where the file lies: no /proc, or a path longer than it reports.
FatalError noPlaceFor(const std::string& name) {
  return FatalError::unexpected(code::kFileFailure).about(name).because("cannot find where this link leads");
}

// Where the kernel has the file open as `descriptor` (the path /proc shows for it), checked to
// hold that very file still.
DirectoryEntry placeOf(int descriptor, const struct stat& status, const std::string& name) {
  const std::optional<std::string> path = readSymbolicLink("/proc/self/fd/" + std::to_string(descriptor));
  if (!path || path->empty() || path->front() != '/') throw noPlaceFor(name);
  const std::string_view directory = directoryPart(*path);
  DirectoryEntry place{Descriptor(openRetrying(AT_FDCWD, std::string(directory), O_PATH | O_DIRECTORY | O_CLOEXEC)),
                       path->substr(directory.size())};
  if (place.directory.get() < 0) {
    if (errno == ENOENT) throw PlaceGone{};
    if (errno == ENAMETOOLONG) throw noPlaceFor(name);
    throw FatalError::fromSystem(errno, name);
  }
  if (!holdsItself(place.directory, place.name, status)) throw PlaceGone{};
  return place;
}

// Writes to an open descriptor: directly, or into a temporary file that is renamed over its
// target on close.
class PosixOutputFile : public OutputFile {
 public:
  // Written directly into `descriptor`; `immediate`: every text as it comes, for a stream that
  // the program writes more to.
  PosixOutputFile(int descriptor, std::string name, bool immediate = false)
      : descriptor_(descriptor), name_(std::move(name)), immediate_(immediate) {}
  // Written under a temporary name beside `target` once createTemporary has made it. A target
  // that this run made (its status in `made`) is removed again unless the run completes.
  PosixOutputFile(std::string name, DirectoryEntry target, const struct stat* made)
      : name_(std::move(name)), target_(std::move(target)) {
    if (!made) return;
    madeTarget_ = {target_.directory.get(), target_.name};
    madeTargetStatus_ = *made;
    track(madeTarget_);
  }
  // A file that was not closed is a run that failed: its temporary file goes, the name keeps
  // what it held.
  ~PosixOutputFile() override {
    if (descriptor_ >= 0) ::close(descriptor_);
    discard(temporary_);
    removeMadeTarget();
  }
  PosixOutputFile(const PosixOutputFile&) = delete;
  PosixOutputFile& operator=(const PosixOutputFile&) = delete;

  // A new file beside the target, made with O_EXCL so that no file of a user's or of another
  // run is ever opened; a new file gets 0666 less the umask, as any created file does.
  void createTemporary() {
    const int directory = target_.directory.get();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      std::string temporary = temporaryNameFor(target_.name, randomSuffix());
      const int descriptor = openRetrying(directory, temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC);
      if (descriptor >= 0) {
        descriptor_ = descriptor;
        temporary_ = {directory, std::move(temporary)};
        track(temporary_);
        return;
      }
      if (errno != EEXIST) fail(errno);
    }
    fail(EEXIST);
  }

  void write(std::string_view text) override {
    if (immediate_) return writeOut(text);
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
    if (temporary_.name.empty()) return;
    const int directory = target_.directory.get();
    if (::renameat(directory, temporary_.name.c_str(), directory, target_.name.c_str()) != 0) fail(errno);
    untrack(temporary_);
    temporary_.name.clear();
    untrack(madeTarget_);  // replaced by the new file
    madeTarget_.name.clear();
  }

  // Gives the new file the group, the owner and the permission bits of the one it replaces.
  // Group and owner are set each on its own, and each only where the user may: a member of the
  // file's group keeps the group though only root could keep the owner. What cannot be set
  // stays the user's own.
  void keepOwnerAndMode(const struct stat& replaced) {
    struct stat made {};
    if (::fstat(descriptor_, &made) != 0) fail(errno);
    if (made.st_gid != replaced.st_gid) {
      [[maybe_unused]] const int refused = ::fchown(descriptor_, static_cast<uid_t>(-1), replaced.st_gid);
    }
    if (made.st_uid != replaced.st_uid) {
      [[maybe_unused]] const int refused = ::fchown(descriptor_, replaced.st_uid, static_cast<gid_t>(-1));
    }
    // After the owner, which may clear the set-user-ID and set-group-ID bits.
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

  static void discard(MadeFile& file) {
    if (file.name.empty()) return;
    ::unlinkat(file.directory, file.name.c_str(), 0);
    untrack(file);
    file.name.clear();
  }

  // Only the empty file made here goes; one that took its name since stays.
  void removeMadeTarget() {
    if (madeTarget_.name.empty()) return;
    if (holdsItself(target_.directory, madeTarget_.name, madeTargetStatus_))
      ::unlinkat(madeTarget_.directory, madeTarget_.name.c_str(), 0);
    untrack(madeTarget_);
    madeTarget_.name.clear();
  }

  int descriptor_ = -1;
  std::string name_;  // as the caller gave it, for the diagnostics
  bool immediate_ = false;
  DirectoryEntry target_;  // no directory: written directly
  MadeFile temporary_;
  MadeFile madeTarget_;
  struct stat madeTargetStatus_ {};
  std::string pending_;
};

std::unique_ptr<OutputFile> openDirectly(const std::string& name) {
  const int descriptor = openRetrying(AT_FDCWD, name, O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) throw FatalError::fromSystem(errno, name);
  return std::make_unique<PosixOutputFile>(descriptor, name);
}

// The standard output or standard error already open on the regular file of `status`, or -1.
int standardStreamOn(const struct stat& status) {
  for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat own {};
    if (::fstat(stream, &own) == 0 && isSameFile(own, status)) return stream;
  }
  return -1;
}

// Written through the stream itself, at its place (a file opened for appending is appended
// to), as anything else the program writes there; a new open would start at its beginning.
std::unique_ptr<OutputFile> writeThroughStream(int stream, const std::string& name) {
  const int descriptor = ::fcntl(stream, F_DUPFD_CLOEXEC, 0);
  if (descriptor < 0) throw FatalError::fromSystem(errno, name);
  return std::make_unique<PosixOutputFile>(descriptor, name, true);
}

// The output at `target`, written to a temporary file beside it; `replaced` is the status of
// the file there, if any, and `made` says that this run made it.
std::unique_ptr<OutputFile> replaceAt(const std::string& name, DirectoryEntry target, const struct stat* replaced,
                                      bool made = false) {
  const EndingSignalsHeld held;
  auto file = std::make_unique<PosixOutputFile>(name, std::move(target), made ? replaced : nullptr);
  file->createTemporary();
  if (replaced) file->keepOwnerAndMode(*replaced);
  return file;
}

std::optional<std::string> readLinkAt(int directory, const std::string& link) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t length = ::readlinkat(directory, link.c_str(), target.data(), target.size());
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < target.size()) {
      target.resize(static_cast<std::size_t>(length));
      return target;
    }
    target.resize(target.size() * 2);  // cut short: try again with more room
  }
}

// Removes the empty file made through a dangling link where the kernel cannot say where it
// lies. The links are read here only to find that file again, and only the very file made
// (the same device and inode) is removed.
void removeMadeThroughLink(const Descriptor& linkDirectory, const std::string& link, const struct stat& made) {
  Descriptor directory(openRetrying(linkDirectory.get(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  std::string name = link;
  for (int hop = 0; hop < kLinkHops && directory.get() >= 0; ++hop) {
    struct stat own {};
    if (::fstatat(directory.get(), name.c_str(), &own, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (isSameFile(own, made)) {
      ::unlinkat(directory.get(), name.c_str(), 0);
      return;
    }
    if (!S_ISLNK(own.st_mode)) return;
    const std::optional<std::string> leadsTo = readLinkAt(directory.get(), name);
    if (!leadsTo) return;
    const std::string_view part = directoryPart(*leadsTo);
    if (!part.empty())
      directory = Descriptor(openRetrying(directory.get(), std::string(part), O_PATH | O_DIRECTORY | O_CLOEXEC));
    name = leadsTo->substr(part.size());
  }
}

// A link that leads to no file yet: its target is created through the kernel, as the shell's
// ">" creates it, and then replaced at its place like any other file.
std::unique_ptr<OutputFile> replaceThroughDanglingLink(const std::string& name, const Descriptor& directory,
                                                       const std::string& link, const ReplacingOutputSeam& seam) {
  const EndingSignalsHeld held;
  Descriptor created(openRetrying(directory.get(), link, O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC));
  if (created.get() < 0) throw FatalError::fromSystem(errno, name);
  struct stat status {};
  if (::fstat(created.get(), &status) != 0) throw FatalError::fromSystem(errno, name);
  // Something else took the name meanwhile: it is written as it is.
  if (!S_ISREG(status.st_mode)) return std::make_unique<PosixOutputFile>(created.release(), name);
  if (seam.afterLookup) seam.afterLookup();
  try {
    return replaceAt(name, placeOf(created.get(), status, name), &status, true);
  } catch (const FatalError&) {
    removeMadeThroughLink(directory, link, status);
    throw;
  }
}

// One lookup of the name; PlaceGone where its link's target was replaced meanwhile.
std::unique_ptr<OutputFile> createAt(const std::string& name, Descriptor& directory, const std::string& own,
                                     const ReplacingOutputSeam& seam) {
  const Descriptor resolved(openRetrying(directory.get(), own, O_PATH | O_CLOEXEC));
  if (resolved.get() < 0) {
    if (errno != ENOENT) throw FatalError::fromSystem(errno, name);
    if (isSymbolicLink(directory, own)) return replaceThroughDanglingLink(name, directory, own, seam);
    return replaceAt(name, DirectoryEntry{std::move(directory), own}, nullptr);
  }
  struct stat status {};
  if (::fstat(resolved.get(), &status) != 0) throw FatalError::fromSystem(errno, name);
  // A directory fails here as before; devices, FIFOs, pipes and terminals (also behind
  // /dev/stdout) have no contents to replace.
  if (S_ISDIR(status.st_mode)) throw FatalError::fromSystem(EISDIR, name);
  if (!S_ISREG(status.st_mode)) return openDirectly(name);
  // Replacing the file behind the program's own standard output would lose what is there.
  if (const int stream = standardStreamOn(status); stream >= 0) return writeThroughStream(stream, name);
  // A name that is no link is the file's own place, even where another run has just replaced the
  // file there; only a link needs the place the kernel reports.
  const bool link = isSymbolicLink(directory, own);
  if (link && seam.afterLookup) seam.afterLookup();
  DirectoryEntry target = link ? placeOf(resolved.get(), status, name) : DirectoryEntry{std::move(directory), own};
  // A file its user may not write stays refused, as when it was written over in place.
  if (::faccessat(target.directory.get(), target.name.c_str(), W_OK, AT_EACCESS) != 0)
    throw FatalError::fromSystem(errno, name);
  return replaceAt(name, std::move(target), &status);
}

}  // namespace

std::optional<std::string> readSymbolicLink(const std::string& link) { return readLinkAt(AT_FDCWD, link); }

void removeTemporaryFilesOnEndingSignals() {
  struct sigaction action {};
  action.sa_handler = removeMadeFilesAndEnd;
  action.sa_mask = endingSignalSet();  // one handler at a time
  action.sa_flags = SA_RESETHAND;
  for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
    if (sigismember(&endingSignalSet(), signalNumber) != 1) continue;
    // Only a signal at its default action is taken: one the parent ignored stays ignored, and
    // a handler set before main (a sanitizer's fault report) stays in charge.
    struct sigaction previous {};
    if (::sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_DFL)
      ::sigaction(signalNumber, &action, nullptr);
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

// The kernel resolves the name, with its own rules for links; an O_PATH open reads and writes
// nothing, so it does not wait on a FIFO. What it finds is judged as the kernel sees it.
std::unique_ptr<OutputFile> createReplacingOutput(const std::string& name, const ReplacingOutputSeam& seam) {
  // Neither "" nor "dir/" names a file: refused as open(2) refuses them, before anything is made.
  if (name.empty()) throw FatalError::fromSystem(ENOENT, shownName(name));
  Descriptor directory = directoryOf(name);
  const std::string own(std::string_view(name).substr(directoryPart(name).size()));
  if (own.empty()) throw FatalError::fromSystem(EISDIR, name);
  for (int lookup = 0;; ++lookup) {
    try {
      return createAt(name, directory, own, seam);
    } catch (const PlaceGone&) {
      if (lookup == kLookupsAgain) throw FatalError::fromSystem(ESTALE, name);
    }
  }
}

}  // namespace nuvra
