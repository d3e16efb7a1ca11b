#pragma once
// The .coe file on disk, read line by line.

#include <memory>
#include <string>

#include "common/files/input_file.h"
#include "debugger/machine/program_loader.h"

namespace nuvradbg {

// Opens the file for reading. A file missing from a directory that exists throws FileNotFound;
// every other failure (a directory as the name included) throws Unexpected with its code.
// Read failures of the returned reader throw Unexpected too; a line over kLineBound bytes
// throws OutOfMemory.
std::unique_ptr<LineReader> openProgramFile(const std::string& name);

// True when the name is there in the file system (a file, a directory, anything stat finds).
using nuvra::fileExists;

}  // namespace nuvradbg
