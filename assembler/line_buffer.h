#pragma once
// One output line built from many short pieces (a label, ": ", a keyword, ...), reused for
// every line of a pass. Room is taken once per line and a piece costs only its copy, inline;
// std::string::append does several checks and a call per piece, and the lines of a run have
// some 12,000 pieces.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "field_text.h"
#include "short_copy.h"

namespace nuvrasm {

// Writes the pieces of one line at a position in room taken beforehand (LineBuffer::openRoom),
// so a piece costs its copy only. Short texts are moved in fixed-size blocks that may write
// up to kScratch characters beyond the piece; those are overwritten by the next piece or lie
// beyond the line, inside the room.
class LineCursor {
 public:
  static constexpr std::size_t kScratch = 16;

  LineCursor& operator<<(std::string_view text) {
    copyCharacters(at_, text.data(), text.size());
    at_ += text.size();
    return *this;
  }
  // A table field: a text kept in the field is moved as its whole 16 bytes, with no test of
  // its length.
  LineCursor& operator<<(const FieldText& field) {
    if (!field.isInline()) return *this << field.view();
    static_assert(FieldText::kInlineBytes <= kScratch);
    at_ += field.copyInlineTo(at_);
    return *this;
  }
  LineCursor& operator<<(const ShortFieldText& field) {
    if (!field.isInline()) return *this << field.view();
    static_assert(ShortFieldText::kInlineBytes <= kScratch);
    at_ += field.copyInlineTo(at_);
    return *this;
  }
  LineCursor& operator<<(char c) {
    *at_++ = c;
    return *this;
  }
  // `count` blanks.
  void appendBlanks(std::size_t count) {
    if (count <= kScratch) {
      std::memcpy(at_, kBlanks, kScratch);
    } else {
      fillBlanks(at_, count);
    }
    at_ += count;
  }
  // Where the next character goes; differences of two positions are lengths.
  const char* position() const { return at_; }

 private:
  friend class LineBuffer;
  static constexpr char kBlanks[kScratch + 1] = "                ";
  explicit LineCursor(char* at) : at_(at) {}
  char* at_;
};

class LineBuffer {
 public:
  LineBuffer() = default;
  // A buffer moved from is left empty and without room, ready for use again.
  LineBuffer(LineBuffer&& other) noexcept
      : data_(std::move(other.data_)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  LineBuffer& operator=(LineBuffer&& other) noexcept {
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
  }

  void clear() { size_ = 0; }
  bool empty() const { return size_ == 0; }
  // Room for `capacity` characters in all, taken now.
  void reserve(std::size_t capacity) {
    if (capacity > capacity_) grow(capacity);
  }
  std::size_t size() const { return size_; }
  std::string_view view() const { return {data_.get(), size_}; }

  // A cursor at the end of the text with room for `count` more characters; the characters it
  // writes become part of the text with close(). Writing more than `count` is not allowed.
  LineCursor openRoom(std::size_t count) { return LineCursor(room(count + LineCursor::kScratch)); }
  void close(const LineCursor& cursor) { size_ = static_cast<std::size_t>(cursor.at_ - data_.get()); }

  LineBuffer& operator<<(std::string_view text) { return append(text.size(), text); }
  LineBuffer& operator<<(const FieldText& field) { return append(field.size(), field); }
  LineBuffer& operator<<(const ShortFieldText& field) { return append(field.size(), field); }
  LineBuffer& operator<<(char c) { return append(1, c); }
  // `count` blanks.
  void appendBlanks(std::size_t count) {
    LineCursor cursor = openRoom(count);
    cursor.appendBlanks(count);
    close(cursor);
  }

 private:
  template <typename Piece>
  LineBuffer& append(std::size_t count, const Piece& piece) {
    LineCursor cursor = openRoom(count);
    cursor << piece;
    close(cursor);
    return *this;
  }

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
