/*
 * Flattens the assembled rows into one array of program words and writes it twice, as .coe text
 * and as .hex records with checksums. programMemory runs first and fills every address, so the
 * line and record builders can index the array freely. Both builders cut it into the same 16-word
 * groups, which lets writeRomImages advance the two files side by side.
 */
#include "rom_image_writer.h"

#include <optional>
#include <string_view>

#include "fatal_error.h"
#include "source_text.h"
#include "text_output.h"

namespace nuvrasm {
namespace {

constexpr std::size_t kWordsPerLine = 16;
constexpr std::size_t kLines = kProgramMemoryWords / kWordsPerLine;
constexpr std::string_view kEmptyWord = "0000";
constexpr std::string_view kHexEndRecord = ":00000001FF";

// The value of a two-digit address; none for the two blanks of a row beyond FF.
std::optional<std::size_t> addressValue(std::string_view address) {
  // Lower-case digits give no value either, since isHexDigit accepts just 0 to 9 and A to F.
  if (address.size() != 2 || !isHexDigit(address[0]) || !isHexDigit(address[1])) return std::nullopt;
  return static_cast<std::size_t>(hexDigitValue(address[0]) * 16 + hexDigitValue(address[1]));
}

// The counter only rises, so a row's address can open a gap but cannot overwrite an earlier word.
class WordSequence {
 public:
  explicit WordSequence(ProgramMemory& memory) : memory_(memory) {}
  std::size_t counter() const { return counter_; }
  void emit(std::string_view word) {
    if (counter_ >= kProgramMemoryWords) throw FatalError::outOfLimits();
    memory_[counter_++] = word;
  }

 private:
  ProgramMemory& memory_;
  std::size_t counter_ = 0;
};

// The value of a byte written as two hex digits (words come from the encoder, always four digits).
int byteValue(std::string_view twoDigits) {
  if (twoDigits.size() != 2 || !isHexDigit(twoDigits[0]) || !isHexDigit(twoDigits[1])) return 0;
  return hexDigitValue(twoDigits[0]) * 16 + hexDigitValue(twoDigits[1]);
}

std::string coeVectorLine(std::size_t lineNumber, const ProgramMemory& memory) {
  std::string line;
  for (std::size_t j = 0; j < kWordsPerLine; ++j) {
    if (j > 0) line += ", ";
    line += memory[lineNumber * kWordsPerLine + j];
  }
  line += lineNumber + 1 == kLines ? ";" : ", ";
  return line;
}

void writeCoeHeader(OutputFile& file, const std::string& baseName) {
  writeFileLine(file, "Component_Name=" + baseName + ";");
  for (std::string_view line :
       {"Data_width=16;", "Depth=256;", "Radix=16;", "Default_Data=0000;", "Memory_Initialization_Vector="})
    writeFileLine(file, line);
}

}  // namespace

ProgramMemory programMemory(const LineTable& lines) {
  ProgramMemory memory;
  WordSequence words(memory);
  for (std::size_t i = 1; i <= lines.lastRowToWalk(); ++i) {
    const SourceLine& row = lines.row(i);
    // With the counter at 3, a row at address 05 first gets two empty words, then its code lands
    // at 5. An address not above the counter adds no padding.
    const std::optional<std::size_t> address = addressValue(row.address);
    while (address && *address > words.counter()) words.emit(kEmptyWord);
    if (!row.code.empty()) words.emit(row.code);
  }
  while (words.counter() < kProgramMemoryWords) words.emit(kEmptyWord);
  return memory;
}

std::string hexRecord(std::size_t recordNumber, const ProgramMemory& memory) {
  std::string record = ":1000";
  record += kHexDigits.at(recordNumber);
  record += "000";
  // Starts with the header bytes: record 3 has "10" and address 0030, so 16 + 48 = 64.
  int sum = 16 + 16 * static_cast<int>(recordNumber);
  for (std::size_t j = 0; j < kWordsPerLine; ++j) {
    const std::string_view word = memory[recordNumber * kWordsPerLine + j];
    const std::string_view high = word.substr(0, 2);
    const std::string_view low = word.substr(2, 2);
    // The low byte goes first: word "1234" is written as "3412" and adds 18 + 52 = 70 to the sum.
    record.append(low).append(high);
    sum += byteValue(high) + byteValue(low);
  }
  // Two's complement of the sum's low byte: 64 gives 192, written C0. The outer remainder turns
  // 256 into 0.
  const int checksum = (256 - sum % 256) % 256;
  return record + twoHexDigits(checksum);
}

void writeRomImages(Assembly& assembly, Platform& platform) {
  const ProgramMemory memory = programMemory(assembly.lines);
  auto coe = platform.createOutput(assembly.baseName + ".coe");
  writeCoeHeader(*coe, assembly.baseName);
  auto hex = platform.createOutput(assembly.baseName + ".hex");
  for (std::size_t line = 0; line < kLines; ++line) {
    writeFileLine(*coe, coeVectorLine(line, memory));
    // The last record follows only once the .coe file is complete and closed.
    if (line + 1 < kLines) writeFileLine(*hex, hexRecord(line, memory));
  }
  coe->close();
  writeFileLine(*hex, hexRecord(kLines - 1, memory));
  writeFileLine(*hex, kHexEndRecord);
  hex->close();
}

}  // namespace nuvrasm
