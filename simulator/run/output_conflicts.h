#pragma once
// Outputs that would write over each other or over what the run reads: two outputs that are
// one file, or an output that is the program, its listing, its source or a stimulus file, lose a
// file silently, so the run refuses them before anything is read or written further.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/files/file_identity.h"

namespace nuvrasim {

// A file the run names, with the option or the part it stands for ("--trace", "the program")
// and the file it leads to (nullopt where it can be no conflict: a device, a FIFO).
struct NamedFile {
  std::string_view role;
  std::string name;
  std::optional<nuvra::FileIdentity> identity;
};

// Standard output as an output's identity, however it is connected: "-" and a name that leads
// to the regular file behind it are one.
inline const nuvra::FileIdentity kStandardOutputIdentity{0, 0, "-"};

// Throws UsageError "NAME: named for both ROLE and ROLE" for the first output (in the given
// order) that is the same file as an input or an earlier output; NAME is that output's name.
void refuseSharedFiles(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs);

}  // namespace nuvrasim
