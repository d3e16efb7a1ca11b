#pragma once
// The failure kinds, codes and FatalError shared by all programs (common/failure/fatal_error.h),
// under this program's namespace.

#include "common/failure/fatal_error.h"

namespace nuvradbg {

using nuvra::FailureKind;
using nuvra::FatalError;
namespace code = nuvra::code;

}  // namespace nuvradbg
