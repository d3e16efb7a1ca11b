#pragma once
// The command tail, as both programs read their command line: the words after the program name
// joined by single blanks, with the leading blanks removed ("--help", "demo", "my prog").
// Trailing blanks stay: they are part of the name typed.

#include <string>
#include <vector>

namespace nuvra {

std::string commandTail(const std::vector<std::string>& arguments);

}  // namespace nuvra
