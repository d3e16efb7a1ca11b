#pragma once
// The program's name as its standard-error lines begin ("nuvrasm: demo.log: ..."): the failure
// reporter's lines, the refused options and the platform's own about a console that failed.

#include <string_view>

namespace nuvrasm {

inline constexpr std::string_view kProgramName = "nuvrasm";

}  // namespace nuvrasm
