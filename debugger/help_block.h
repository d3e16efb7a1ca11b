#pragma once
// The key help: printed once after loading and again on key H, always whole.

#include "platform.h"

namespace nuvradbg {

void printHelpBlock(Platform& platform);

}  // namespace nuvradbg
