#pragma once
// The real console, keyboard and file system: a terminal, a pipe or a file on standard input.

#include <memory>

#include "debugger/platform/platform.h"

namespace nuvradbg {

std::unique_ptr<Platform> makeSystemPlatform();

}  // namespace nuvradbg
