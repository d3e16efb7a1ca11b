#pragma once
// Places in a document as the answers of this layer give them: a line counted from 0 and a byte
// within that line counted from 0. The protocol edge turns them into the client's units.

#include <compare>
#include <cstddef>
#include <string>

namespace nuvrals {

struct TextPoint {
  std::size_t line = 0;
  std::size_t column = 0;  // bytes from the start of the line
  auto operator<=>(const TextPoint&) const = default;
};

struct TextRange {
  TextPoint start;
  TextPoint end;
  bool operator==(const TextRange&) const = default;
  // Whether the point lies in the range or right after it, where a cursor stands after a word.
  bool touches(TextPoint point) const { return start <= point && point <= end; }
};

struct TextEdit {
  TextRange range;
  std::string newText;
  bool operator==(const TextEdit&) const = default;
};

}  // namespace nuvrals
