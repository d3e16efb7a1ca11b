#pragma once
// Writing console text to a descriptor, the same for both programs. A console that is only busy
// (a non-blocking pipe or terminal whose reader is slow) is waited for, without spinning; only
// a descriptor that refuses the bytes is a failure.

#include <string_view>

namespace nuvra {

// Writes every byte of `bytes`, retrying after interruptions and short writes and waiting in
// poll() while the descriptor is full (EAGAIN). False, with errno set, when a write fails; a
// write that takes nothing counts as EIO.
bool writeWhole(int descriptor, std::string_view bytes);

}  // namespace nuvra
