#pragma once
// The debugger's assembly text of a word, for the assembler target's cross-check. Kept behind
// this small header because both programs have headers of the same names.

#include <string>
#include <string_view>

namespace nuvra_fuzz {

// The text the debugger shows for the word; empty when no instruction group claims it.
std::string debuggerText(std::string_view word);

}  // namespace nuvra_fuzz
