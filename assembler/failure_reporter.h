#pragma once
// Prints the fixed block of a FatalError, and its failure line "nuvrasm: FILE: TEXT" on standard
// error. Called once, by main, after which the program ends.

#include <string_view>

#include "assembly.h"
#include "fatal_error.h"
#include "platform.h"

namespace nuvrasm {

// The program's name as its standard-error lines begin.
inline constexpr std::string_view kProgramName = "nuvrasm";

void reportFailure(const FatalError& failure, const Assembly& assembly, Platform& platform);

// The request to send the NVX file in, with the maker's name, company and contact lines and a
// closing empty line; shared by the out-of-limits block and the too-many-lines block of pass 1.
void writeSendNvxFileRequest(Platform& platform);

}  // namespace nuvrasm
