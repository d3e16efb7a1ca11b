#pragma once
// Bytes read in chunks, from a descriptor or a ByteSource, and handed out as keys or lines. Used
// for the keyboard (a terminal, a pipe or a file on standard input), where the keys and the typed
// lines share the one buffer, and for every file read line by line (line_splitter.h). Nothing
// longer than kLineBound (line_bound.h) is taken in, as a line or a key.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/files/byte_source.h"
#include "common/text/line_bound.h"

namespace nuvra {

class InputBuffer {
 public:
  // What a failing read() means: the end of the input (the keyboard), or a FatalError with the
  // failure code of its errno (a file).
  enum class OnReadError { EndInput, Throw };

  InputBuffer(int fd, OnReadError onError) : fd_(fd), onError_(onError) {}
  // Reads `source` in blocks of `chunk` bytes; its failures are thrown as it throws them.
  InputBuffer(ByteSource& source, std::size_t chunk) : source_(&source), chunk_(chunk) {}

  // One read of up to a chunk of bytes appended to the buffer; returns the number of bytes read,
  // 0 when the input has ended (now or before). With mayWait false a descriptor that would block
  // gives 0 without ending the input.
  std::size_t fill(bool mayWait = true);
  static constexpr std::size_t kChunk = 65536;  // of a descriptor

  std::string_view bytes() const { return std::string_view(data_).substr(start_); }
  bool empty() const { return start_ == data_.size(); }
  bool ended() const { return ended_; }
  void consume(std::size_t count);

  struct Line {
    std::string text;  // without the line feed and a carriage return before it
    bool hadLineEnd;   // false for a last line without a line feed
  };
  // The next line by the rules of a typed reply and of the line files (kLineFeedLines), reading
  // as much as it needs: up to a line feed, or the rest of the input at its end. nullopt when
  // nothing is left. A line over kLineBound bytes throws OutOfMemory.
  std::optional<Line> takeLine();

 private:
  void compact();
  std::size_t fillFromDescriptor(std::size_t old, bool mayWait);
  std::size_t fillFromSource(std::size_t old);

  int fd_ = -1;
  OnReadError onError_ = OnReadError::Throw;
  ByteSource* source_ = nullptr;
  std::size_t chunk_ = kChunk;
  std::string data_;
  std::size_t start_ = 0;  // data_ before start_ is consumed
  bool ended_ = false;
};

}  // namespace nuvra
