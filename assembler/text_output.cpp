#include "text_output.h"

#include "fatal_error.h"

namespace nuvrasm {
void writeFileLine(OutputFile& file, std::string_view line) {
  file.write(line);
  file.write(kFileLineEnd);
}

void endAndWriteLine(OutputFile& file, LineBuffer& line) {
  line << kFileLineEnd;
  file.write(line.view());
}

FileLines::FileLines(OutputFile& file) : file_(file) {
  text_.reserve(kBlockSize + 256);  // a block and the usual line that ends it
}

FileLines::~FileLines() {
  try {
    flush();
  } catch (...) {
    // The failure that ends the run is already on its way; a second one has nothing to add.
  }
}

void FileLines::flush() {
  if (text_.empty()) return;
  const std::string_view block = text_.view();
  text_.clear();  // handed over once, also when the write fails
  file_.write(block);
}

std::string blanks(long count) {
  std::string text;
  appendBlanks(text, count);
  return text;
}

void throwNegativeBlankCount() { throw FatalError::unexpected(code::kInvalidArgument); }

}  // namespace nuvrasm
