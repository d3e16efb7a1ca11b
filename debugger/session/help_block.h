#pragma once
// The key help: printed once after loading and again on key H, always whole.

#include <string>

namespace nuvradbg {

// The thirteen lines, each ended by a line feed.
const std::string& helpBlock();

}  // namespace nuvradbg
