#pragma once
// The text of one field of a table row. A table holds 600 rows of eight fields, all of them
// in use for the largest source, and nearly every field is a few characters long: a text of
// up to 15 characters is kept in the field itself, a longer one in a block of its own, so a
// field takes 16 bytes (half of a std::string) and the table touches half as many pages.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "short_copy.h"

namespace nuvrasm {

// The reading side that both field texts share, in terms of the text's own view() (and of
// size() and empty(), which each keeps cheap in its own way).
template <class Text>
class FieldTextReading {
 public:
  operator std::string_view() const noexcept { return text().view(); }  // NOLINT: reads like std::string
  const char* data() const noexcept { return text().view().data(); }
  char operator[](std::size_t index) const noexcept { return text().view()[index]; }
  char front() const noexcept { return text().view().front(); }
  char back() const noexcept { return text().view().back(); }
  auto begin() const noexcept { return text().view().begin(); }
  auto end() const noexcept { return text().view().end(); }

  friend bool operator==(const Text& field, std::string_view other) noexcept { return field.view() == other; }
  friend bool operator==(const Text& a, const Text& b) noexcept { return a.view() == b.view(); }
  // For test output and diagnostics; any stream that takes a std::string_view.
  template <typename Stream>
  requires requires(Stream& out, std::string_view view) { out << view; }
  friend Stream& operator<<(Stream& out, const Text& field) {
    out << field.view();
    return out;
  }

 private:
  const Text& text() const noexcept { return static_cast<const Text&>(*this); }
};

class FieldText : public FieldTextReading<FieldText> {
 public:
  static constexpr std::size_t kInlineCapacity = 15;

  FieldText() noexcept { setInlineSize(0); }
  explicit FieldText(std::string_view text) : FieldText() { assign(text); }
  FieldText(const FieldText& other) : FieldText() { assign(other.view()); }
  FieldText(FieldText&& other) noexcept : FieldText() { takeFrom(other); }
  ~FieldText() { releaseBlock(); }

  FieldText& operator=(const FieldText& other) {
    if (this != &other) assign(other.view());
    return *this;
  }
  FieldText& operator=(FieldText&& other) noexcept {
    if (this != &other) {
      releaseBlock();
      takeFrom(other);
    }
    return *this;
  }
  FieldText& operator=(std::string_view text) {
    assign(text);
    return *this;
  }
  FieldText& operator=(const char* text) { return *this = std::string_view(text); }

  // Replaces the text; `text` may be (a part of) this field's own text.
  void assign(std::string_view text) {
    if (text.size() > kInlineCapacity || onHeap()) return assignWithBlocks(text);
    copyCharacters(bytes_, text.data(), text.size());  // may be a part of this text: see short_copy.h
    setInlineSize(text.size());
  }
  void clear() noexcept {
    releaseBlock();
    setInlineSize(0);
  }

  std::string_view view() const noexcept {
    if (!onHeap()) return {bytes_, static_cast<std::size_t>(bytes_[kTagByte])};
    const Block block = heapBlock();
    return {block.data, block.size};
  }
  std::size_t size() const noexcept {
    const signed char tag = static_cast<signed char>(bytes_[kTagByte]);
    return tag >= 0 ? static_cast<std::size_t>(tag) : heapBlock().size;
  }
  // A text in a block is longer than kInlineCapacity, so only an inline text can be empty.
  bool empty() const noexcept { return bytes_[kTagByte] == 0; }

  // Whether the text is kept in the field itself (up to kInlineCapacity characters).
  bool isInline() const noexcept { return !onHeap(); }
  // For an inline text: copies the field's whole 16 bytes to `to` in one move, the text first
  // (what follows it is scratch for the caller to overwrite), and returns the text's length.
  std::size_t copyInlineTo(char* to) const noexcept {
    std::memcpy(to, bytes_, sizeof bytes_);
    return static_cast<std::size_t>(bytes_[kTagByte]);
  }
  static constexpr std::size_t kInlineBytes = kInlineCapacity + 1;

 private:
  // A longer text: where it is, its length and, for a text in a shared chunk, its distance
  // from the chunk's start (0 for a block of its own), kept in the first fourteen bytes.
  struct Block {
    char* data;
    std::uint32_t size;
    std::uint16_t chunkOffset;
  };
  static_assert(offsetof(Block, chunkOffset) + sizeof(Block::chunkOffset) <= kInlineCapacity);
  static constexpr std::size_t kTagByte = kInlineCapacity;  // the inline length, or kOnHeap
  static constexpr char kOnHeap = -1;

  // The general case of assign: the old text, the new one or both in a block.
  void assignWithBlocks(std::string_view text);
  bool onHeap() const noexcept { return bytes_[kTagByte] == kOnHeap; }
  void setInlineSize(std::size_t size) noexcept { bytes_[kTagByte] = static_cast<char>(size); }
  Block heapBlock() const noexcept {
    Block block;
    std::memcpy(&block, bytes_, sizeof block);
    return block;
  }
  void setHeapBlock(Block block) noexcept {
    std::memcpy(bytes_, &block, sizeof block);
    bytes_[kTagByte] = kOnHeap;
  }
  void releaseBlock() noexcept {
    if (onHeap()) releaseLongText(heapBlock());
  }
  // Storage for texts beyond kInlineCapacity (field_text.cpp).
  static Block takeLongText(std::size_t size);
  static void releaseLongText(const Block& block) noexcept;
  void takeFrom(FieldText& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.setInlineSize(0);
  }

  alignas(8) char bytes_[kInlineCapacity + 1];
};

static_assert(sizeof(FieldText) == 16);

// The text of a field that is nearly always a few characters (an address, a word, an operand
// kind, a constant's value): up to 7 characters in its 8 bytes, so a row is 24 bytes shorter
// and the table touches fewer pages. A longer text, which the passes never produce, is kept in
// a block of its own that begins with its length; the block's address takes the other seven
// bytes (an address of the program's own storage fits in 56 bits).
class ShortFieldText : public FieldTextReading<ShortFieldText> {
 public:
  static constexpr std::size_t kInlineCapacity = 7;
  static constexpr std::size_t kInlineBytes = kInlineCapacity + 1;

  ShortFieldText() noexcept { bytes_[kTagByte] = 0; }
  explicit ShortFieldText(std::string_view text) : ShortFieldText() { assign(text); }
  ShortFieldText(const ShortFieldText& other) : ShortFieldText() { assign(other.view()); }
  ShortFieldText(ShortFieldText&& other) noexcept : ShortFieldText() { takeFrom(other); }
  ~ShortFieldText() { releaseBlock(); }

  ShortFieldText& operator=(const ShortFieldText& other) {
    if (this != &other) assign(other.view());
    return *this;
  }
  ShortFieldText& operator=(ShortFieldText&& other) noexcept {
    if (this != &other) {
      releaseBlock();
      takeFrom(other);
    }
    return *this;
  }
  ShortFieldText& operator=(std::string_view text) {
    assign(text);
    return *this;
  }
  ShortFieldText& operator=(const char* text) { return *this = std::string_view(text); }

  // Replaces the text; `text` may be (a part of) this field's own text.
  void assign(std::string_view text) {
    if (text.size() > kInlineCapacity || onHeap()) return assignWithBlock(text);
    copyCharacters(bytes_, text.data(), text.size());  // may be a part of this text: see short_copy.h
    bytes_[kTagByte] = static_cast<char>(text.size());
  }
  void clear() noexcept {
    releaseBlock();
    bytes_[kTagByte] = 0;
  }

  std::string_view view() const noexcept {
    if (!onHeap()) return {bytes_, static_cast<std::size_t>(bytes_[kTagByte])};
    const char* const block = heapBlock();
    std::uint32_t size;
    std::memcpy(&size, block, sizeof size);
    return {block + sizeof size, size};
  }
  std::size_t size() const noexcept { return onHeap() ? view().size() : static_cast<std::size_t>(bytes_[kTagByte]); }
  bool empty() const noexcept { return bytes_[kTagByte] == 0; }  // a text in a block is never empty

  bool isInline() const noexcept { return !onHeap(); }
  // For an inline text: copies the field's whole 8 bytes to `to` in one move, the text first,
  // and returns the text's length.
  std::size_t copyInlineTo(char* to) const noexcept {
    std::memcpy(to, bytes_, sizeof bytes_);
    return static_cast<std::size_t>(bytes_[kTagByte]);
  }

 private:
  static constexpr std::size_t kTagByte = kInlineCapacity;  // the inline length, or kOnHeap
  static constexpr char kOnHeap = -1;

  bool onHeap() const noexcept { return bytes_[kTagByte] == kOnHeap; }
  void assignWithBlock(std::string_view text);
  // The block's address, kept in bytes 0 to 6, lowest byte first.
  const char* heapBlock() const noexcept {
    std::uint64_t address = 0;
    for (std::size_t i = kTagByte; i-- > 0;) address = (address << 8) | static_cast<unsigned char>(bytes_[i]);
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(address));
  }
  void setHeapBlock(const char* block) noexcept {
    auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(block));
    for (std::size_t i = 0; i < kTagByte; ++i, address >>= 8) bytes_[i] = static_cast<char>(address & 0xFF);
    bytes_[kTagByte] = kOnHeap;
  }
  void releaseBlock() noexcept {
    if (onHeap()) delete[] heapBlock();
  }
  void takeFrom(ShortFieldText& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.bytes_[kTagByte] = 0;
  }

  alignas(8) char bytes_[kInlineBytes];
};

static_assert(sizeof(ShortFieldText) == 8);

}  // namespace nuvrasm
