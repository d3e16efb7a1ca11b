#pragma once
// What the assembler's listing log tells about a program: for every address the word the log
// gives it (0000 where it lists none), the first label that names it and the text of its
// instruction row; and where each label leads, as the encoder resolves a label operand (the
// last row that carries it). The log is read line by line, as nuvrasm writes it; a file that is
// not such a log is refused with the number of the line that shows it.

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "common/failure/text_error.h"
#include "processor/program_loader.h"

namespace nuvra {

inline constexpr int kListingAddresses = 256;

// A file read as a listing log that does not have its form; `line` counts from 1.
class ListingFormatError : public TextError {
 public:
  ListingFormatError(int line, const std::string& text) : TextError(text), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

class ProgramSymbols {
 public:
  // What a name stands for, as the assembler resolves it.
  enum class NameKind { Label, LabelPastLastAddress, Constant, Unknown };
  struct NameLookup {
    NameKind kind = NameKind::Unknown;
    int address = 0;  // for a Label
  };

  std::string_view word(int address) const { return {words_[address].data(), words_[address].size()}; }
  // The first label the log gives the address, on its own row or on the instruction's; "" for none.
  const std::string& label(int address) const { return labels_[address]; }
  // The log's text of the row that holds the instruction at the address (label, instruction and
  // comment as the log aligns them); null where no instruction row has the address.
  const std::string* instructionRow(int address) const { return hasRow_[address] ? &rows_[address] : nullptr; }
  NameLookup lookUp(std::string_view name) const;

 private:
  friend class ListingReader;
  std::array<std::array<char, 4>, kListingAddresses> words_ = zeroWords();
  std::array<std::string, kListingAddresses> labels_;
  std::array<std::string, kListingAddresses> rows_;
  std::array<bool, kListingAddresses> hasRow_{};
  std::map<std::string, std::optional<int>, std::less<>> places_;  // label -> last row's address
  std::set<std::string, std::less<>> constants_;

  static std::array<std::array<char, 4>, kListingAddresses> zeroWords();
};

// Builds ProgramSymbols from the lines of a log, given one by one without their line ends
// (a carriage return before the line feed already removed). Each step throws
// ListingFormatError where the log departs from its form.
class ListingReader {
 public:
  void take(std::string_view line);
  // The symbols, once the last line was taken; a log that stopped early is refused.
  ProgramSymbols finish();

 private:
  enum class Part { Header, Listing, ConstantsHeading, Constants, Ended };
  void takeHeader(std::string_view line);
  void takeListingLine(std::string_view line);
  void takeConstantsHeading(std::string_view line);
  void takeConstant(std::string_view line);
  [[noreturn]] void refuse(const std::string& what) const;

  ProgramSymbols symbols_;
  Part part_ = Part::Header;
  int lineNumber_ = 0;
  int partLine_ = 0;  // lines taken in the current part
};

// The first address (0 to 255) whose word in the .coe (`coeWord`) is not the log's; nullopt
// when all 256 agree.
template <class CoeWord>
std::optional<int> firstDifference(const ProgramSymbols& symbols, CoeWord coeWord) {
  for (int address = 0; address < kListingAddresses; ++address)
    if (std::string_view(coeWord(address)) != symbols.word(address)) return address;
  return std::nullopt;
}

// The first address whose word in the loaded program is not the log's.
inline std::optional<int> firstDifference(const ProgramSymbols& symbols, const ProgramMemory& memory) {
  return firstDifference(symbols, [&memory](int address) { return memory[address].text(); });
}

// Every line of the file through a ListingReader. A ListingFormatError names the line, and so
// does the OutOfMemory of a line beyond the bound; any other failure of the reader passes as it is.
ProgramSymbols readListing(LineReader& file);

// The listing nuvrasm writes beside a .coe file: its name with ".log" for the extension.
std::string listingBeside(std::string_view coeName);

// "prog.log does not match prog.coe at address 05": a stale listing would name every step wrongly.
std::string staleListingText(std::string_view logName, std::string_view coeName, int address);

}  // namespace nuvra
