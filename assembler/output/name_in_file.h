#pragma once
// How the program's name is written into the files: no name may add or split a line of a
// file, and the design name of the .edn must be one that netlist readers accept.

#include <string>
#include <string_view>

namespace nuvrasm {

// The name with each control character (00 to 1F and 7F) written as "_".
std::string nameInFile(std::string_view name);

// The name as an EDIF identifier: each character other than a letter, a digit or "_" written
// as "_", and "&" before a name that does not start with a letter, EDIF's mark for such a name;
// "&_" for the empty name (the source ".nvx").
std::string edifIdentifier(std::string_view name);

}  // namespace nuvrasm
