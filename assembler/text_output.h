#pragma once
// Small text helpers shared by the output file writers of passes 4 to 7 (the hex digit table
// and the other text rules of the source are in source_text.h).

#include <string>
#include <string_view>

#include "platform.h"

namespace nuvrasm {

// Every line of every output file ends with carriage return and line feed.
inline constexpr std::string_view kFileLineEnd = "\r\n";

void writeFileLine(OutputFile& file, std::string_view line);
// The same for a line built in a string: the line end is appended to the string itself, so the
// line goes out in one write.
void endAndWriteLine(OutputFile& file, std::string& line);

// The lines of one output file collected in one buffer and handed to the file in blocks of
// about kBlockSize characters, so a line costs no call of its own. Each line is appended to
// text() and ended by endLine(). Create it after the file, so that it is destroyed first: a
// run that fails while lines are collected still hands them to the file, which keeps what was
// written to it.
class FileLines {
 public:
  static constexpr std::size_t kBlockSize = 16 * 1024;

  explicit FileLines(OutputFile& file);
  FileLines(const FileLines&) = delete;
  FileLines& operator=(const FileLines&) = delete;
  ~FileLines();

  std::string& text() { return text_; }
  // Ends the line built in text() with carriage return and line feed.
  void endLine() {
    text_ += kFileLineEnd;
    if (text_.size() >= kBlockSize) flush();
  }
  void writeLine(std::string_view line) {
    text_ += line;
    endLine();
  }
  // Hands the collected lines to the file; call it before the file is closed.
  void flush();

 private:
  OutputFile& file_;
  std::string text_;
};

// count blanks; a negative count is an invalid argument (FatalError Unexpected 5).
std::string blanks(long count);
[[noreturn]] void throwNegativeBlankCount();
// A count of blanks checked as above.
inline std::size_t blankCount(long count) {
  if (count < 0) throwNegativeBlankCount();
  return static_cast<std::size_t>(count);
}
// The same blanks appended to `text`.
inline void appendBlanks(std::string& text, long count) { text.append(blankCount(count), ' '); }

}  // namespace nuvrasm
