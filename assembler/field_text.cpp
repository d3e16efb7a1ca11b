#include "field_text.h"

#include <new>

namespace nuvrasm {

void FieldText::assignWithBlocks(std::string_view text) {
  // Texts are bounded by the longest source line (1 MiB), far below the 32-bit length.
  if (text.size() > UINT32_MAX) throw std::bad_alloc();
  char* const oldBlock = onHeap() ? heapBlock().data : nullptr;  // freed last: text may lie in it
  if (text.size() <= kInlineCapacity) {
    if (!text.empty()) std::memmove(bytes_, text.data(), text.size());
    setInlineSize(text.size());
  } else {
    char* const block = new char[text.size()];
    std::memcpy(block, text.data(), text.size());
    setHeapBlock({block, static_cast<std::uint32_t>(text.size())});
  }
  delete[] oldBlock;
}

}  // namespace nuvrasm
