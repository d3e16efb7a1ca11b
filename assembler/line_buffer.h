#pragma once
// A text built from pieces and reused, for the platform's console and file buffers (the
// passes build their lines in a std::string). Its storage is a std::vector that always holds
// as many characters as it has room for, so every write is within the vector and checked
// there, and clear() only forgets the length: a view taken before clear() keeps its
// characters until the next piece is added.

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace nuvrasm {

class LineBuffer;

// Appends pieces to the buffer it was opened on; close() has nothing left to do and is kept
// for the callers that end a line with it.
class LineCursor {
 public:
  static constexpr std::size_t kScratch = 0;  // a piece writes nothing beyond itself

  LineCursor& operator<<(std::string_view text);
  LineCursor& operator<<(char c) { return *this << std::string_view(&c, 1); }

 private:
  friend class LineBuffer;
  explicit LineCursor(LineBuffer& buffer) : buffer_(&buffer) {}
  LineBuffer* buffer_;
};

class LineBuffer {
 public:
  void clear() { size_ = 0; }
  bool empty() const { return size_ == 0; }
  // Room for `capacity` characters in all, taken now.
  void reserve(std::size_t capacity) {
    if (capacity > storage_.size()) storage_.resize(capacity);
  }
  std::size_t size() const { return size_; }
  std::string_view view() const { return {storage_.data(), size_}; }

  // A cursor that appends at the end; room for `count` more characters is taken now.
  LineCursor openRoom(std::size_t count) {
    reserve(size_ + count);
    return LineCursor(*this);
  }
  void close(const LineCursor&) {}

  LineBuffer& operator<<(std::string_view text) {
    if (storage_.size() - size_ < text.size()) reserve(std::max(size_ + text.size(), 2 * storage_.size()));
    std::copy(text.begin(), text.end(), storage_.begin() + static_cast<std::ptrdiff_t>(size_));
    size_ += text.size();
    return *this;
  }
  LineBuffer& operator<<(char c) { return *this << std::string_view(&c, 1); }

 private:
  std::vector<char> storage_;  // every character of it is room
  std::size_t size_ = 0;       // of which the text
};

inline LineCursor& LineCursor::operator<<(std::string_view text) {
  *buffer_ << text;
  return *this;
}

}  // namespace nuvrasm
