#pragma once
// Everything one assembler run works on: the two tables, the file names and the marker of the
// input file opened last. Created by the driver before the command line is examined.

#include <string>

#include "source_tables.h"

namespace nuvrasm {

// Which input was opened last; the failure reporter words the file-not-found block by it.
enum class InputFileKind { Source, TemplateData };

struct Assembly {
  LineTable lines;
  ConstantTable constants;
  std::string sourceName;  // lower case, always ends in ".nvx"; with its directory part, if any
  std::string baseName;    // sourceName's last component without its last four characters
  std::string openedName;  // the name the source was opened under, as the diagnostics name it
  InputFileKind inputFileKind = InputFileKind::Source;
};

}  // namespace nuvrasm
