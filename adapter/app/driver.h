#pragma once
// What a run of nuvradap does: the command line (--help, --version, nothing else), then the
// protocol on the two descriptors until the client disconnects or the input ends.

#include <string>
#include <vector>

namespace nuvradap {

namespace exit_status {
inline constexpr int kSuccess = 0;     // disconnected, or the input ended
inline constexpr int kClientGone = 1;  // the client could no longer be written to
inline constexpr int kUsage = 2;       // an option or argument that nuvradap does not take
}  // namespace exit_status

// `arguments` with the program's name first. Help, version and usage go to `out` and `err`
// as text; the protocol runs on `in` and `out`.
int runAdapter(const std::vector<std::string>& arguments, int in, int out, int err);

}  // namespace nuvradap
