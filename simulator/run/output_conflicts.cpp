#include "simulator/run/output_conflicts.h"

#include "common/text/joined.h"
#include "simulator/run/usage_error.h"

namespace nuvrasim {
namespace {

bool sameFile(const NamedFile& a, const NamedFile& b) { return a.identity && b.identity && *a.identity == *b.identity; }

[[noreturn]] void refuse(const NamedFile& output, std::string_view first, std::string_view second) {
  throw UsageError(nuvra::joined(output.name, ": named for both ", first, " and ", second));
}

}  // namespace

void refuseSharedFiles(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs) {
  for (auto output = outputs.begin(); output != outputs.end(); ++output) {
    for (auto earlier = outputs.begin(); earlier != output; ++earlier)
      if (sameFile(*earlier, *output)) refuse(*output, earlier->role, output->role);
    for (const NamedFile& input : inputs)
      if (sameFile(input, *output)) refuse(*output, output->role, input.role);
  }
}

}  // namespace nuvrasim
