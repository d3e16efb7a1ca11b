#pragma once
// Lines of an input, one after another: the interface every reader of a line-based file takes
// (the .coe words, the listing log, port stimuli), so that it reads a file on disk, standard
// input or a text held in memory alike.

#include <optional>
#include <string>

namespace nuvra {

class LineReader {
 public:
  virtual ~LineReader() = default;
  // The next line without its line end (a carriage return before the line feed is dropped),
  // or nullopt at the end of the input. A line beyond the length bound throws OutOfMemory.
  virtual std::optional<std::string> readLine() = 0;
};

}  // namespace nuvra
