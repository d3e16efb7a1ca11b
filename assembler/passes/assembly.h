#pragma once
// Everything one assembler run works on: the two tables and the file names. Created by the
// driver before the command line is examined.

#include <string>

#include "assembler/passes/source_tables.h"

namespace nuvrasm {

struct Assembly {
  LineTable lines;
  ConstantTable constants;
  std::string sourceName;    // lower case, always ends in ".nvx"; with its directory part, if any
  std::string baseName;      // sourceName's last component without its last four characters
  std::string openedName;    // the name the source was opened under, as the diagnostics name it
  bool memoryImage = false;  // also write <baseName>.mem (asked for on the command line)
};

}  // namespace nuvrasm
