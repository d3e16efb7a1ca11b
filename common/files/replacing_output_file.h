#pragma once
// Output files that readers only ever see whole. A file is written under a temporary name
// beside the file it replaces and renamed over it once its last byte is written and it is
// closed, so the name holds either the complete earlier file or the complete new one, never
// a mix. The replaced file keeps its permission bits, and its group and owner where the user
// may set them (each on its own).
//
// Links are followed by the kernel, never by reading them here, so its rules for links hold (a
// nosymfollow mount, protected symlinks in a sticky world-writable directory): the name is
// resolved with an O_PATH open, and a regular file it leads to is replaced at the place the
// kernel reports for it, working from a descriptor of that directory (so a long path needs no
// longer one); the link stays. A dangling link first has its target created through the
// kernel, as the shell's ">" would, and that empty file goes again if the run fails. What the
// name leads to and is no regular file (a device, a FIFO, the pipe or terminal behind
// /dev/stdout) is written directly. A regular file that is already the program's own standard
// output or standard error is written through that stream, at its place, never replaced.
//
// Where another run replaces a link's target between its lookup and the check of its place,
// the place is looked up again, up to eight more times, and then fails with ESTALE. Where the
// kernel reports no place (no /proc, a path longer than it reports), a link fails with code 75
// and "cannot find where this link leads"; a name that is no link needs no place.
//
// Every failure throws FatalError::fromSystem with the name as given (a link the kernel
// refuses with its errno, as a write through it would fail); the temporary file is then
// removed, as it is when an unclosed file is destroyed.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/files/output_file.h"

namespace nuvra {

// Where tests step in while an output is created.
struct ReplacingOutputSeam {
  // Called each time a link's target has been looked up, before its place is checked.
  std::function<void()> afterLookup;
};

// Creates the output `name` (in the current directory unless it holds a directory part).
std::unique_ptr<OutputFile> createReplacingOutput(const std::string& name, const ReplacingOutputSeam& seam = {});

// Makes every signal whose default action ends the process and that can be caught (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, the real-time signals, ...) remove the files
// being made before the process ends by the same signal; a signal that the parent left ignored
// stays ignored. Called once, at the start of the program.
void removeTemporaryFilesOnEndingSignals();

// What the symbolic link `link` holds; nullopt with errno set when it cannot be read.
std::optional<std::string> readSymbolicLink(const std::string& link);

// The temporary name for the output at `target`, in the same directory: a dot, the first
// characters of the target's last component, a dot and `suffix` (".demo.log.a8Fq3Z").
std::string temporaryNameFor(const std::string& target, const std::string& suffix);

}  // namespace nuvra
