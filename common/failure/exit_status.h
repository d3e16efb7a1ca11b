#pragma once
// The exit statuses every program shares, kept apart from the codes printed in failure blocks.
// A signal that ends a run ends it by the signal's own default action (128 plus its number to
// the shell).

namespace nuvra::exit_status {
inline constexpr int kSuccess = 0;  // the work was done ("NUVRASM complete.", "NUVRADBG complete.")
inline constexpr int kFailure = 1;  // a source error block or a failure block
inline constexpr int kUsage = 2;    // the command line was refused; nothing run
}  // namespace nuvra::exit_status
