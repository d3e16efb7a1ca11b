#pragma once
// Text that reaches a terminal cannot drive it: words of a hand-made .coe file, source lines and
// file names may hold ESC and other control bytes that would clear, reset or reprogram the
// user's terminal. Into a pipe or a file the bytes go as they stand, so transcripts stay exact.

#include <span>

namespace nuvra {

// Each control byte (00 to 1F other than tab and line feed, and 7F) becomes "?". Bytes from 80
// up stay: they are parts of UTF-8 characters.
void replaceControlBytes(std::span<char> text);

// True when the descriptor is a terminal, so that its text goes through replaceControlBytes.
bool isTerminal(int descriptor);

}  // namespace nuvra
