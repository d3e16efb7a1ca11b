#pragma once
// Line numbers as an editor counts them, for inputs whose lines a carriage return ends as well as
// a line feed: a line feed, a carriage return and line feed, or a carriage return alone each end
// one line. Such inputs are split at CR and at LF alike, so the LF of a CR LF ends an empty line
// there; it is not counted again.

#include <cstddef>

namespace nuvra {

class LineCounter {
 public:
  // The number of the line being read, from 1.
  std::size_t current() const { return current_; }

  // The reader passed the line end `end` (CR or LF) after `lineLength` bytes of line.
  void passLineEnd(char end, std::size_t lineLength) {
    const bool endsCarriageReturnPair = end == '\n' && lineLength == 0 && afterCarriageReturn_;
    afterCarriageReturn_ = end == '\r';
    if (!endsCarriageReturnPair) ++current_;
  }

 private:
  std::size_t current_ = 1;
  bool afterCarriageReturn_ = false;
};

}  // namespace nuvra
