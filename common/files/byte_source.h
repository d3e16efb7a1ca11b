#pragma once
// Bytes of an input taken in blocks: a file of a platform that the program reads through an
// interface of its own (a file on disk, or a text held in memory by the tests and the page).

#include <cstddef>

namespace nuvra {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next bytes, at most `size` of them, into `buffer`; 0 at the end of the input. A failing
  // read throws FatalError.
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

}  // namespace nuvra
