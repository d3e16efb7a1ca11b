#pragma once
// Process exit statuses, kept apart from the codes printed in failure blocks.

namespace nuvradbg::exit_status {
inline constexpr int kSuccess = 0;       // "NUVRADBG complete." was printed
inline constexpr int kFailure = 1;       // a FatalError block
inline constexpr int kUsage = 2;         // the usage block
inline constexpr int kSignalBase = 128;  // plus the signal number: 130 SIGINT, 143 SIGTERM, ...
}  // namespace nuvradbg::exit_status
