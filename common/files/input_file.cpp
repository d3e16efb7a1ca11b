/*
 * Opens inputs for reading and, when that fails, tells a missing file from a missing directory.
 */
#include "common/files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/failure/fatal_error.h"

namespace nuvra {
namespace {

bool isDirectory(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// ENOENT means a missing file only when the directory that should hold it exists.
bool parentDirectoryExists(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  if (slash == std::string::npos) return true;
  // For "/demo.coe" the slash is at 0 and an empty prefix would fail stat, so the root is named
  // outright; "in/demo.coe" checks "in".
  return isDirectory(slash == 0 ? std::string("/") : name.substr(0, slash));
}

}  // namespace

int openInputFile(const std::string& name) {
  int descriptor;
  do {
    descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    // Saved first, because the stat in parentDirectoryExists may overwrite errno.
    const int error = errno;
    if (error == ENOENT && parentDirectoryExists(name))
      throw FatalError::fileNotFound().about(name).withSystemError(error);
    throw FatalError::fromSystem(error, name);
  }
  struct stat status {};
  // Opening a directory read-only succeeds, so one is caught only here.
  if (::fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
    // Settled before close, which may change errno.
    const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
    ::close(descriptor);
    throw FatalError::fromSystem(error, name);
  }
  return descriptor;
}

// Follows links, so a dangling one counts as missing.
bool fileExists(const std::string& name) {
  struct stat status {};
  return ::stat(name.c_str(), &status) == 0;
}

}  // namespace nuvra
