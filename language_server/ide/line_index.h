#pragma once
// The lines of a document as an editor counts them: a line feed, a carriage return and line feed,
// or a carriage return alone ends a line, as the assembler counts the lines it names. Holds a
// view of the text, which must outlive it.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "language_server/ide/text_place.h"

namespace nuvrals {

class LineIndex {
 public:
  explicit LineIndex(std::string_view text);

  // At least 1: an empty text is one empty line, and so is what follows a last line end.
  std::size_t lines() const { return starts_.size(); }
  // The line without its line end; "" past the last line.
  std::string_view line(std::size_t number) const;
  // The line's end as written: "\r\n", "\n", "\r", or "" for the last line.
  std::string_view lineEnd(std::size_t number) const;
  // The offset in the text of a point, its column kept within its line; the end of the text for
  // a line past the last.
  std::size_t offsetOf(TextPoint point) const;
  // The range of a whole line without its line end.
  TextRange wholeLine(std::size_t number) const { return {{number, 0}, {number, line(number).size()}}; }

 private:
  // Where the line's text ends, before its line end.
  std::size_t end(std::size_t number) const;

  std::string_view text_;
  // Four bytes a line: a document of nothing but line ends is the largest index, and documents
  // are far below 4 GiB (the protocol's reader takes no message above 512 MiB).
  std::vector<std::uint32_t> starts_;
};

}  // namespace nuvrals
