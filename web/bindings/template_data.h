#pragma once
// The EDIF template nuvrasm.dat, built into the module from data/nuvrasm.dat, so the page's
// assembler finds it in its current directory as a user's would.

#include <string_view>

namespace nuvra_web {

std::string_view templateData();

}  // namespace nuvra_web
