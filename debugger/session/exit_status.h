#pragma once
// Process exit statuses, kept apart from the codes printed in failure blocks. A signal that ends
// the run ends it by the signal's own default action (128 plus its number to the shell).

namespace nuvradbg::exit_status {
inline constexpr int kSuccess = 0;  // "NUVRADBG complete." was printed
inline constexpr int kFailure = 1;  // a FatalError block
inline constexpr int kUsage = 2;    // the usage block
}  // namespace nuvradbg::exit_status
