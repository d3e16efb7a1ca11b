#include "assembler/output/rom_image_writer.h"

#include <span>
#include <string_view>

#include "assembler/output/name_in_file.h"
#include "assembler/output/text_output.h"
#include "assembler/platform/fatal_error.h"
#include "common/text/hex_digits.h"

namespace nuvrasm {
namespace {

constexpr std::size_t kWordsPerLine = 16;
constexpr std::size_t kLines = kProgramMemoryWords / kWordsPerLine;
constexpr std::string_view kHexEndRecord = ":00000001FF";

// The sixteen words of one line, taken from the memory.
std::span<const std::string_view, kWordsPerLine> wordsOfLine(std::size_t lineNumber, const ProgramMemoryText& memory) {
  if (lineNumber >= kLines) throw FatalError::outOfLimits();
  return std::span(memory).subspan(lineNumber * kWordsPerLine).first<kWordsPerLine>();
}

void writeCoeVectorLine(OutputFile& file, std::string& line, std::size_t lineNumber, const ProgramMemoryText& memory) {
  const auto words = wordsOfLine(lineNumber, memory);
  line.clear();
  for (std::size_t j = 0; j < kWordsPerLine; ++j) {
    if (j > 0) line += ", ";
    line += words[j];
  }
  line += lineNumber + 1 == kLines ? std::string_view(";") : std::string_view(", ");
  endAndWriteLine(file, line);
}

void writeCoeHeader(OutputFile& file, const std::string& baseName) {
  writeFileLine(file, "Component_Name=" + nameInFile(baseName) + ";");
  for (std::string_view line :
       {"Data_width=16;", "Depth=256;", "Radix=16;", "Default_Data=0000;", "Memory_Initialization_Vector="})
    writeFileLine(file, line);
}

// The memory for a hardware simulator or synthesis tool: LF line ends, unlike the other files.
void writeMemoryImage(const std::string& baseName, const ProgramMemoryText& memory, Platform& platform) {
  auto mem = platform.createOutput(baseName + ".mem");
  std::string text;
  text.reserve(kProgramMemoryWords * 5);
  for (const std::string_view word : memory) text.append(word).push_back('\n');
  mem->write(text);
  mem->close();
}

}  // namespace

void appendHexRecord(std::string& record, std::size_t recordNumber, const ProgramMemoryText& memory) {
  const auto words = wordsOfLine(recordNumber, memory);
  record += ":1000";
  record += nuvra::kHexDigits.at(recordNumber);
  record += "000";
  int sum = 16 + 16 * static_cast<int>(recordNumber);
  for (const std::string_view word : words) {
    const std::string_view high = word.substr(0, 2);
    const std::string_view low = word.substr(2, 2);
    record.append(low).append(high);
    sum += nuvra::twoDigitValue(high) + nuvra::twoDigitValue(low);  // the encoder's words are four hex digits
  }
  const int checksum = (256 - sum % 256) % 256;
  record += nuvra::byteDigitsText(checksum);
}

void writeRomImages(const Assembly& assembly, const ProgramMemoryText& memory, Platform& platform) {
  auto coe = platform.createOutput(assembly.baseName + ".coe");
  writeCoeHeader(*coe, assembly.baseName);
  auto hex = platform.createOutput(assembly.baseName + ".hex");
  std::string line;  // one string for every line of both files
  const auto writeHexRecord = [&](std::size_t recordNumber) {
    line.clear();
    appendHexRecord(line, recordNumber, memory);
    endAndWriteLine(*hex, line);
  };
  for (std::size_t number = 0; number < kLines; ++number) {
    writeCoeVectorLine(*coe, line, number, memory);
    // The last record follows only once the .coe file is complete and closed.
    if (number + 1 < kLines) writeHexRecord(number);
  }
  coe->close();
  writeHexRecord(kLines - 1);
  writeFileLine(*hex, kHexEndRecord);
  hex->close();
  if (assembly.memoryImage) writeMemoryImage(assembly.baseName, memory, platform);
}

}  // namespace nuvrasm
