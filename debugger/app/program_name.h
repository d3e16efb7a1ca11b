#pragma once
// The program's name as its standard-error lines begin ("nuvradbg: demo.coe: ..."): the
// refused options, the listing's problems and the failure reporter's line.

#include <string_view>

namespace nuvradbg {

inline constexpr std::string_view kProgramName = "nuvradbg";

}  // namespace nuvradbg
