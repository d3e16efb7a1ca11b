#pragma once
// Process exit statuses, kept apart from the codes printed in failure blocks.

namespace nuvrasm::exit_status {
inline constexpr int kSuccess = 0;  // "NUVRASM complete." was printed
inline constexpr int kFailure = 1;  // a source error block or a FatalError block
inline constexpr int kUsage = 2;    // the usage block
}  // namespace nuvrasm::exit_status
