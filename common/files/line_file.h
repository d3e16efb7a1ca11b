#pragma once
// A file on disk, or standard input by its name /dev/stdin, read line by line.

#include <memory>
#include <string>

#include "common/files/line_reader.h"

namespace nuvra {

// Opens the file for reading. A file missing from a directory that exists throws FileNotFound;
// every other failure (a directory as the name included) throws Unexpected with its code.
// Read failures of the returned reader throw Unexpected too; a line over kLineBound bytes
// throws OutOfMemory.
std::unique_ptr<LineReader> openLineFile(const std::string& name);

}  // namespace nuvra
