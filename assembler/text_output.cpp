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

std::string blanks(long count) {
  std::string text;
  appendBlanks(text, count);
  return text;
}

void appendBlanks(std::string& text, long count) {
  if (count < 0) throw FatalError::unexpected(code::kInvalidArgument);
  text.append(static_cast<std::size_t>(count), ' ');
}

}  // namespace nuvrasm
