#pragma once
// Which file a name leads to, as the kernel resolves it, for telling whether two names (an
// output and another output, or an output and an input) are one file.

#include <sys/types.h>

#include <optional>
#include <string>

namespace nuvra {

// A regular file by its device and inode; a name that is not there yet by its directory's
// device and inode and its own last component, so that "x.json" and "./x.json" are one.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  std::string missingName;  // empty for a file that is there
  bool operator==(const FileIdentity&) const = default;
};

// nullopt for what is neither a regular file nor missing (a device, a FIFO, a directory) or
// cannot be looked up: writing to such a name twice loses nothing that a check could keep.
std::optional<FileIdentity> identityOf(const std::string& name);

// STDOUT_FILENO or STDERR_FILENO where `name` leads to the regular file that the stream is
// already open on (the same device and inode), else nullopt.
std::optional<int> standardStreamBehind(const std::string& name);

}  // namespace nuvra
