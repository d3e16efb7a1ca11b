#pragma once
// A whole nuvrasim run on an in-memory platform: its exit status and what it printed.

#include <string>
#include <vector>

#include "memory_simulator_platform.h"
#include "simulator/app/driver.h"

namespace nuvrasim {

struct Result {
  int status;
  std::string out;
  std::string err;
};

inline Result run(MemorySimulatorPlatform& platform, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "nuvrasim");
  const int status = runSimulator(arguments, platform);
  return {status, platform.standardOutputText, platform.standardErrorText};
}

}  // namespace nuvrasim
