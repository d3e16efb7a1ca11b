#include "common/files/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace nuvra {

std::optional<FileIdentity> identityOf(const std::string& name) {
  struct stat status {};
  if (::stat(name.c_str(), &status) == 0)
    return S_ISREG(status.st_mode) ? std::optional(FileIdentity{status.st_dev, status.st_ino, {}}) : std::nullopt;
  if (errno != ENOENT) return std::nullopt;
  const std::size_t slash = name.find_last_of('/');
  const std::string own = slash == std::string::npos ? name : name.substr(slash + 1);
  const std::string directory = slash == std::string::npos ? "." : name.substr(0, slash + 1);
  if (own.empty() || ::stat(directory.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino, own};
}

std::optional<int> standardStreamBehind(const std::string& name) {
  struct stat status {};
  if (::stat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat own {};
    if (::fstat(stream, &own) == 0 && own.st_dev == status.st_dev && own.st_ino == status.st_ino) return stream;
  }
  return std::nullopt;
}

}  // namespace nuvra
