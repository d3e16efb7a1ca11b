#pragma once
// Copying and blanking the short texts of the assembler's lines and fields. Nearly every piece
// of a line, and most whole lines, are at most 64 characters long: those are moved in
// fixed-size loads and stores that may overlap, not by a library call per piece. Within each
// size class every load comes before the first store, so a source that overlaps the target
// (a part of a field assigned to the field itself) is copied correctly.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nuvrasm {

// Sixteen characters held in registers while they are moved.
struct SixteenCharacters {
  char bytes[16];
};
inline SixteenCharacters loadSixteen(const char* from) {
  SixteenCharacters block;
  std::memcpy(&block, from, sizeof block);
  return block;
}
inline void storeSixteen(char* to, const SixteenCharacters& block) { std::memcpy(to, &block, sizeof block); }

// Copies `count` characters.
inline void copyCharacters(char* to, const char* from, std::size_t count) {
  if (count > 64) {
    std::memcpy(to, from, count);
  } else if (count > 32) {
    const SixteenCharacters a = loadSixteen(from), b = loadSixteen(from + 16), c = loadSixteen(from + count - 32),
                            d = loadSixteen(from + count - 16);
    storeSixteen(to, a);
    storeSixteen(to + 16, b);
    storeSixteen(to + count - 32, c);
    storeSixteen(to + count - 16, d);
  } else if (count > 16) {
    const SixteenCharacters head = loadSixteen(from), tail = loadSixteen(from + count - 16);
    storeSixteen(to, head);
    storeSixteen(to + count - 16, tail);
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

}  // namespace nuvrasm
