#pragma once
// Output files that readers only ever see whole. A file is written under a temporary name
// beside the file it replaces and renamed over it once its last byte is written and it is
// closed, so the name holds either the complete earlier file or the complete new one, never
// a mix. Where the name is a symbolic link, the file it points to is replaced and the link
// stays; an existing name that is no regular file (a device, a FIFO) is written directly.
// Every failure throws FatalError::fromSystem with the name as given; the temporary file is
// then removed, as it is when an unclosed file is destroyed.

#include <memory>
#include <optional>
#include <string>

#include "common/files/output_file.h"

namespace nuvra {

// Creates the output `name` (in the current directory unless it holds a directory part).
std::unique_ptr<OutputFile> createReplacingOutput(const std::string& name);

// Makes the signals that end a run from outside (SIGINT, SIGTERM, SIGHUP, SIGQUIT) remove the
// temporary files being written before the process ends by the same signal; a signal that the
// parent left ignored stays ignored. Called once, at the start of the program.
void removeTemporaryFilesOnEndingSignals();

// What the symbolic link `link` holds; nullopt with errno set when it cannot be read.
std::optional<std::string> readSymbolicLink(const std::string& link);

// The temporary name for the output at `target`, in the same directory: a dot, the first
// characters of the target's last component, a dot and `suffix` (".demo.log.a8Fq3Z").
std::string temporaryNameFor(const std::string& target, const std::string& suffix);

}  // namespace nuvra
