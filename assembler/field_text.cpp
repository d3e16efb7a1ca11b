#include "field_text.h"

#include <new>

namespace nuvrasm {
namespace {

// A run keeps a few hundred long texts (most of them comments of 16 to 80 characters) and
// frees hardly any: they are laid one after the other in chunks instead of a heap block each.
// A chunk counts the texts in it and is given back when the last of them is released and it
// is no longer the chunk being filled; each text knows its distance from its chunk's start.
// A text too long to share a chunk gets a block of its own.
constexpr std::size_t kChunkBytes = 16 * 1024;
constexpr std::size_t kLargestSharedText = 1024;
static_assert(kChunkBytes <= UINT16_MAX, "distances within a chunk are kept in 16 bits");

struct ChunkHeader {
  std::size_t texts;  // texts taken from the chunk and not yet released
};
constexpr std::size_t kFirstTextAt = sizeof(ChunkHeader);  // never 0, which marks an own block

struct ChunkFiller {
  char* chunk = nullptr;  // the chunk being filled, or none
  std::size_t used = 0;   // bytes taken from it, its header included
};
ChunkFiller filler;

ChunkHeader& headerOf(char* chunk) { return *std::launder(reinterpret_cast<ChunkHeader*>(chunk)); }

char* newChunk() {
  char* const chunk = new char[kChunkBytes];
  new (chunk) ChunkHeader{0};
  return chunk;
}

}  // namespace

FieldText::Block FieldText::takeLongText(std::size_t size) {
  if (size > kLargestSharedText) return {new char[size], static_cast<std::uint32_t>(size), 0};
  if (filler.chunk == nullptr || kChunkBytes - filler.used < size) {
    char* const full = filler.chunk;
    filler.chunk = newChunk();
    filler.used = kFirstTextAt;
    if (full != nullptr && headerOf(full).texts == 0) delete[] full;
  }
  const Block block{filler.chunk + filler.used, static_cast<std::uint32_t>(size),
                    static_cast<std::uint16_t>(filler.used)};
  filler.used += size;
  ++headerOf(filler.chunk).texts;
  return block;
}

void FieldText::releaseLongText(const Block& block) noexcept {
  if (block.chunkOffset == 0) {
    delete[] block.data;
    return;
  }
  char* const chunk = block.data - block.chunkOffset;
  if (--headerOf(chunk).texts == 0 && chunk != filler.chunk) delete[] chunk;
}

void FieldText::assignWithBlocks(std::string_view text) {
  // Texts are bounded by the longest source line (1 MiB), far below the 32-bit length.
  if (text.size() > UINT32_MAX) throw std::bad_alloc();
  const bool hadBlock = onHeap();
  const Block oldBlock = hadBlock ? heapBlock() : Block{};  // released last: text may lie in it
  if (text.size() <= kInlineCapacity) {
    copyCharacters(bytes_, text.data(), text.size());
    setInlineSize(text.size());
  } else {
    const Block block = takeLongText(text.size());
    std::memcpy(block.data, text.data(), text.size());
    setHeapBlock(block);
  }
  if (hadBlock) releaseLongText(oldBlock);
}

void ShortFieldText::assignWithBlock(std::string_view text) {
  if (text.size() > UINT32_MAX) throw std::bad_alloc();
  const char* const oldBlock = onHeap() ? heapBlock() : nullptr;  // freed last: text may lie in it
  if (text.size() <= kInlineCapacity) {
    copyCharacters(bytes_, text.data(), text.size());
    bytes_[kTagByte] = static_cast<char>(text.size());
  } else {
    const auto size = static_cast<std::uint32_t>(text.size());
    char* const block = new char[sizeof size + size];
    if (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(block)) >> (8 * kTagByte) != 0) {  // not in 7 bytes
      delete[] block;
      throw std::bad_alloc();
    }
    std::memcpy(block, &size, sizeof size);
    std::memcpy(block + sizeof size, text.data(), size);
    setHeapBlock(block);
  }
  delete[] oldBlock;
}

}  // namespace nuvrasm
