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

// Waits in poll() until `events` (POLLIN, POLLOUT) are ready on the descriptor, or the timeout
// in milliseconds has passed (-1: no timeout), retrying after interruptions. True when ready;
// false on a timeout or a poll failure (the next read or write then tells why).
bool waitForEvents(int descriptor, short events, int timeoutMs = -1);

}  // namespace nuvra
