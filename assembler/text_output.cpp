#include "text_output.h"

#include "fatal_error.h"

namespace nuvrasm {
namespace {
constexpr std::string_view kFileLineEnd = "\r\n";
}  // namespace

void writeFileLine(OutputFile& file, std::string_view line) {
  std::string text(line);
  text += kFileLineEnd;
  file.write(text);
}

std::string blanks(long count) {
  if (count < 0) throw FatalError::unexpected(code::kInvalidArgument);
  return std::string(static_cast<std::size_t>(count), ' ');
}

}  // namespace nuvrasm
