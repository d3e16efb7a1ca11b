#pragma once
// The paths of the built programs, handed to a test binary by CMake (NUVRASM_BINARY,
// NUVRADBG_BINARY, NUVRASIM_BINARY); empty where the program is not part of the build, so a test
// can skip.

#include <string>

namespace nuvra_test {

#ifdef NUVRASM_BINARY
inline const std::string kAssembler = NUVRASM_BINARY;
#else
inline const std::string kAssembler;
#endif
#ifdef NUVRADBG_BINARY
inline const std::string kDebugger = NUVRADBG_BINARY;
#else
inline const std::string kDebugger;
#endif
#ifdef NUVRASIM_BINARY
inline const std::string kSimulator = NUVRASIM_BINARY;
#else
inline const std::string kSimulator;
#endif

}  // namespace nuvra_test
