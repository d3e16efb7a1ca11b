#pragma once
// Splits keyboard bytes into keys, the same way for a terminal, a pipe and a file: a byte
// sequence that one key sends on a terminal (an arrow, a function key, a UTF-8 character) is one
// key, so the letters inside it never act as commands.

#include <cstddef>
#include <string_view>

namespace nuvradbg {

struct KeyScan {
  std::size_t length = 0;  // bytes of the first key (all of them when it is incomplete)
  bool complete = false;   // false: the bytes end inside the key, more may follow
};

// The first key of `bytes`:
//   ESC "[" or ESC "O", then every byte up to and including the first one from 40 to 7E hex;
//   ESC and one other byte;
//   a UTF-8 lead byte C0 to F7 hex with the continuation bytes 80 to BF that follow it
//   (at most 1 after C0-DF, 2 after E0-EF, 3 after F0-F7);
//   any other byte alone.
// An empty input gives an incomplete scan of length 0.
KeyScan scanKey(std::string_view bytes);

}  // namespace nuvradbg
