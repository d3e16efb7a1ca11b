#include "text_output.h"

#include "fatal_error.h"

namespace nuvrasm {
namespace {
constexpr std::string_view kFileLineEnd = "\r\n";
}  // namespace

void writeFileLine(OutputFile& file, std::string_view line) {
  file.write(line);
  file.write(kFileLineEnd);
}

void endAndWriteLine(OutputFile& file, std::string& line) {
  line.append(kFileLineEnd);
  file.write(line);
}

void endAndWriteLine(OutputFile& file, LineBuffer& line) {
  line << kFileLineEnd;
  file.write(line.view());
}

std::string blanks(long count) {
  std::string text;
  appendBlanks(text, count);
  return text;
}

void throwNegativeBlankCount() { throw FatalError::unexpected(code::kInvalidArgument); }

}  // namespace nuvrasm
