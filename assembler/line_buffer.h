#pragma once
// One output line built from many short pieces (a label, ": ", a keyword, ...), reused for
// every line of a pass. A piece costs a room check and a copy, inline; std::string::append
// does several checks and a call per piece, and the lines of a run have some 12,000 pieces.

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace nuvrasm {

class LineBuffer {
 public:
  void clear() { size_ = 0; }
  bool empty() const { return size_ == 0; }
  // Room for `capacity` characters in all, taken now.
  void reserve(std::size_t capacity) {
    if (capacity > capacity_) grow(capacity);
  }
  std::size_t size() const { return size_; }
  std::string_view view() const { return {data_.get(), size_}; }

  LineBuffer& operator<<(std::string_view text) {
    char* const at = room(text.size());
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    size_ += text.size();
    return *this;
  }
  LineBuffer& operator<<(char c) {
    *room(1) = c;
    ++size_;
    return *this;
  }
  // `count` blanks.
  void appendBlanks(std::size_t count) {
    std::memset(room(count), ' ', count);
    size_ += count;
  }

 private:
  // Where the next `count` characters go.
  char* room(std::size_t count) {
    if (capacity_ - size_ < count) grow(size_ + count);
    return data_.get() + size_;
  }
  void grow(std::size_t needed);

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace nuvrasm
