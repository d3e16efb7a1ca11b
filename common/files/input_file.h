#pragma once
// Opening an input file of the file system for reading, the same for both programs, with the
// failures sorted as their blocks need them. The caller reads the descriptor and closes it.

#include <string>

namespace nuvra {

// The descriptor of `name` opened for reading (O_RDONLY, O_CLOEXEC, O_NOCTTY; retried after an
// interruption). A name missing from a directory that exists (or a bare name, in the current
// directory) throws FatalError FileNotFound about `name`; a missing directory, a directory as
// the name and every other failure throw FatalError::fromSystem about `name` (76, 75, ...).
int openInputFile(const std::string& name);

// True when the name is there in the file system (a file, a directory, anything stat finds).
bool fileExists(const std::string& name);

}  // namespace nuvra
