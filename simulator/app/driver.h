#pragma once
// nuvrasim's whole run: the command line, the port values, the program and its listing, the
// run with its outputs, and the exit status. Usage errors and failures are reported here, one
// line each on standard error; nothing is thrown out of it.

#include <string>
#include <vector>

#include "simulator/platform/platform.h"

namespace nuvrasim {

// `arguments` as main gets them, the program's own name first.
int runSimulator(const std::vector<std::string>& arguments, Platform& platform);

}  // namespace nuvrasim
