#pragma once
// A file being written, as the programs' writers see it; the file system's own is made by
// createReplacingOutput (replacing_output_file.h), a test's by its in-memory platform.

#include <string_view>

namespace nuvra {

class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Appends text (line ends included by the caller). A failure is thrown as FatalError.
  virtual void write(std::string_view text) = 0;
  // Writes out what is kept and closes; a failure here (a full disk often shows only now) is
  // thrown too. Until it returns, the file's name holds what it held before.
  virtual void close() = 0;
};

}  // namespace nuvra
