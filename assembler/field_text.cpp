#include "field_text.h"

#include <new>

namespace nuvrasm {
namespace {

// A run keeps a few hundred long texts (most of them comments of 16 to 80 characters) and
// frees hardly any: they are laid one after the other in chunks instead of a heap block each.
// A chunk counts the texts in it and is given back when the last of them is released and it
// is no longer the chunk being filled. Chunks are aligned to their size, so a text finds its
// chunk from its own address. A text too long to share a chunk gets a block of its own.
constexpr std::size_t kChunkBytes = 16 * 1024;
constexpr std::size_t kLargestSharedText = 1024;

struct ChunkHeader {
  std::size_t texts;  // texts taken from the chunk and not yet released
};
constexpr std::size_t kFirstTextAt = sizeof(ChunkHeader);

struct ChunkFiller {
  char* chunk = nullptr;  // the chunk being filled, or none
  std::size_t used = 0;   // bytes taken from it, its header included
};
ChunkFiller filler;

ChunkHeader& headerOf(char* chunk) { return *reinterpret_cast<ChunkHeader*>(chunk); }

char* newChunk() {
  char* const chunk = static_cast<char*>(::operator new (kChunkBytes, std::align_val_t{kChunkBytes}));
  new (chunk) ChunkHeader{0};
  return chunk;
}

void deleteChunk(char* chunk) noexcept { ::operator delete (chunk, std::align_val_t{kChunkBytes}); }

}  // namespace

char* FieldText::takeLongText(std::size_t size) {
  if (size > kLargestSharedText) return new char[size];
  if (filler.chunk == nullptr || kChunkBytes - filler.used < size) {
    char* const full = filler.chunk;
    filler.chunk = newChunk();
    filler.used = kFirstTextAt;
    if (full != nullptr && headerOf(full).texts == 0) deleteChunk(full);
  }
  char* const text = filler.chunk + filler.used;
  filler.used += size;
  ++headerOf(filler.chunk).texts;
  return text;
}

void FieldText::releaseLongText(char* text, std::size_t size) noexcept {
  if (size > kLargestSharedText) {
    delete[] text;
    return;
  }
  char* const chunk = reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(text) & ~(kChunkBytes - 1));
  if (--headerOf(chunk).texts == 0 && chunk != filler.chunk) deleteChunk(chunk);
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
    char* const block = takeLongText(text.size());
    std::memcpy(block, text.data(), text.size());
    setHeapBlock({block, static_cast<std::uint32_t>(text.size())});
  }
  if (hadBlock) releaseLongText(oldBlock.data, oldBlock.size);
}

}  // namespace nuvrasm
