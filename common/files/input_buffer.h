#pragma once
// Bytes read from a descriptor in chunks and handed out as keys or lines. Used for the keyboard
// (a terminal, a pipe or a file on standard input) and for files read line by line. Nothing longer
// than kLineBound (line_bound.h) is taken in, as a line or a key.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/text/line_bound.h"

namespace nuvra {

class InputBuffer {
 public:
  // What a failing read() means: the end of the input (the keyboard), or a FatalError with the
  // failure code of its errno (a file).
  enum class OnReadError { EndInput, Throw };

  InputBuffer(int fd, OnReadError onError) : fd_(fd), onError_(onError) {}

  // One read() of up to kChunk bytes appended to the buffer; returns the number of bytes read,
  // 0 when the input has ended (now or before). With mayWait false a descriptor that would block
  // gives 0 without ending the input.
  std::size_t fill(bool mayWait = true);
  static constexpr std::size_t kChunk = 65536;

  std::string_view bytes() const { return std::string_view(data_).substr(start_); }
  bool empty() const { return start_ == data_.size(); }
  bool ended() const { return ended_; }
  void consume(std::size_t count);

  struct Line {
    std::string text;  // without the line feed and a carriage return before it
    bool hadLineEnd;   // false for a last line without a line feed
  };
  // The next line, reading as much as it needs: up to a line feed, or the rest of the input at
  // its end. nullopt when nothing is left. A line over kLineBound bytes throws OutOfMemory.
  std::optional<Line> takeLine();

 private:
  void compact();

  int fd_;
  OnReadError onError_;
  std::string data_;
  std::size_t start_ = 0;  // data_ before start_ is consumed
  bool ended_ = false;
};

}  // namespace nuvra
