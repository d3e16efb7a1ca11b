#pragma once
// One output line built from many short pieces (a label, ": ", a keyword, ...), reused for
// every line of a pass. A piece costs a room check and a copy, inline; std::string::append
// does several checks and a call per piece, and the lines of a run have some 12,000 pieces.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace nuvrasm {

// Copies `count` characters. Nearly every piece of a line is a few characters long: those are
// moved in two fixed-size loads and stores that may overlap, not by a library call per piece.
inline void copyCharacters(char* to, const char* from, std::size_t count) {
  if (count > 16) {
    std::memcpy(to, from, count);
  } else if (count >= 8) {
    std::uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + count - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + count - 8, &tail, 8);
  } else if (count >= 4) {
    std::uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + count - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + count - 4, &tail, 4);
  } else if (count > 0) {
    const char first = from[0], middle = from[count / 2], last = from[count - 1];
    to[0] = first;
    to[count / 2] = middle;
    to[count - 1] = last;
  }
}

// Sets `count` characters to blanks, short runs in two fixed-size stores as above.
inline void fillBlanks(char* to, std::size_t count) {
  constexpr std::uint64_t kEightBlanks = 0x2020202020202020u;
  if (count > 16) {
    std::memset(to, ' ', count);
  } else if (count >= 8) {
    std::memcpy(to, &kEightBlanks, 8);
    std::memcpy(to + count - 8, &kEightBlanks, 8);
  } else {
    for (std::size_t i = 0; i < count; ++i) to[i] = ' ';
  }
}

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
    copyCharacters(room(text.size()), text.data(), text.size());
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
    fillBlanks(room(count), count);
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
