#pragma once
// The lines of a text held in memory, read as a line-based file is read: each line without its
// line feed (and without a carriage return before it), a last line without a line end as it
// stands, a line beyond the length bound refused with OutOfMemory as the file reader refuses it.

#include <cstddef>
#include <optional>
#include <string>

#include "common/files/line_reader.h"

namespace nuvra {

class TextLines : public LineReader {
 public:
  // The text is read in place: it must outlive the reader.
  explicit TextLines(const std::string& text) : text_(text) {}
  std::optional<std::string> readLine() override;

 private:
  const std::string& text_;
  std::size_t position_ = 0;
};

}  // namespace nuvra
