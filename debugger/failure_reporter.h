#pragma once
// Prints the fixed block of a FatalError. Called once, by main, as the last thing a failed run
// does; programFileName is the name quoted by the not-found block.

#include <string>

#include "fatal_error.h"
#include "platform.h"

namespace nuvradbg {

inline constexpr const char* kContactAddress = "nuvra-support@example.org";

void reportFailure(const FatalError& failure, const std::string& programFileName, Platform& platform);

}  // namespace nuvradbg
