/*
 * Moves the text into a larger block: the size needed, twice the old capacity or 256, whichever is
 * largest.
 */
#include "line_buffer.h"

#include <algorithm>

namespace nuvrasm {

void LineBuffer::grow(std::size_t needed) {
  const std::size_t capacity = std::max<std::size_t>({needed, 2 * capacity_, 256});  // grown rarely
  auto data = std::make_unique_for_overwrite<char[]>(capacity);
  if (size_ != 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

}  // namespace nuvrasm
