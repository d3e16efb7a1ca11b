#include "text_output.h"

#include "fatal_error.h"

namespace nuvrasm {
void writeFileLine(OutputFile& file, std::string_view line) {
  file.write(line);
  file.write(kFileLineEnd);
}

void endAndWriteLine(OutputFile& file, std::string& line) {
  line += kFileLineEnd;
  file.write(line);
}

namespace {
// The block of the file written last, kept for the next one: the passes write their files one
// after the other, so one block serves them all and its pages are touched once in a run.
std::string spareBlock;
}  // namespace

FileLines::FileLines(OutputFile& file) : file_(file), text_(std::move(spareBlock)) {
  text_.clear();
  text_.reserve(kBlockSize + 256);  // a block and the usual line that ends it
}

FileLines::~FileLines() {
  try {
    flush();
  } catch (...) {
    // The failure that ends the run is already on its way; a second one has nothing to add.
  }
  spareBlock = std::move(text_);
}

void FileLines::flush() {
  if (text_.empty()) return;
  std::string block;
  block.swap(text_);  // handed over once, also when the write fails
  file_.write(block);
  text_.swap(block);  // the storage is kept for the next lines
  text_.clear();
}

std::string blanks(long count) {
  std::string text;
  appendBlanks(text, count);
  return text;
}

void throwNegativeBlankCount() { throw FatalError::unexpected(code::kInvalidArgument); }

}  // namespace nuvrasm
