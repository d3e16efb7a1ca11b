/*
 * Walks the rows once from the top, gives each row it reaches an address in two hex digits and
 * prints the row's listing line. AddressCounter carries the state from row to row: the next free
 * address and the text of the address last given. The walk ends after the first row that printed
 * an error block, so the rows below it keep an empty address.
 */
#include "address_assigner.h"

#include <string>

#include "error_block.h"
#include "listing_line.h"
#include "source_text.h"
#include "syntax_checker.h"

namespace nuvrasm {
namespace {

constexpr int kAddressCount = 256;

// The blocks without their leading empty line and closing line.
constexpr std::string_view kL1 =
    "ERROR - Label: {}\n"
    "        contains illegal characters. Valid caharcters are \n"
    "        'a' to 'z', 'A' to 'Z', '0' to '9', and underscore.\n"
    "        Labels are case sensitive and must not contain spaces.";
constexpr std::string_view kA1 =
    "ERROR - Use of ADDRESS {} directive has caused a\n"
    "        backwards skip in the memory map.\n"
    "        Specified address must be higher in memory than {}";
constexpr std::string_view kA2 =
    "ERROR - Address exceeds FF hex.\n"
    "        Make a shorter program or use ADDRESS directives to reorganise.";

class AddressCounter {
 public:
  AddressCounter(std::string_view sourceName, Platform& platform) : sourceName_(sourceName), platform_(platform) {}

  // Steps 1 to 5 for one row; true when the row printed a block.
  bool assign(SourceLine& row) {
    place_ = {sourceName_, row.lineNumber};
    bool printed = checkLabel(row);
    // The calls here and below stand to the left of ||, so they run even when an earlier step has
    // printed; the other way round, a bad label would leave the row without an address.
    if (row.keyword == "ADDRESS") printed = moveTo(row) || printed;
    printed = giveAddress(row) || printed;
    if (isMnemonic(row.keyword)) ++counter_;
    return printed;
  }

 private:
  bool checkLabel(SourceLine& row) {
    if (const std::string_view trimmed = trimBoth(row.label); trimmed.size() != row.label.size()) row.label = trimmed;
    if (firstNonLabelCharacter(row.label) == std::string_view::npos) return false;
    writeErrorBlock(platform_, place_, kL1, {row.label});
    return true;
  }

  bool moveTo(const SourceLine& row) {
    // operand1 must already hold two hex digits: 3F gives 3 * 16 + 15 = 63. A target equal to the
    // counter is accepted and changes nothing.
    const int target = hexDigitValue(row.operand1[0]) * 16 + hexDigitValue(row.operand1[1]);
    if (target >= counter_) {
      counter_ = target;
      return false;
    }
    writeErrorBlock(platform_, place_, kA1, {row.operand1, currentAddress_});
    return true;
  }

  bool giveAddress(SourceLine& row) {
    if (counter_ < kAddressCount) {
      currentAddress_ = twoHexDigitsText(counter_);
      row.address = currentAddress_;
      return false;
    }
    row.address = kNoAddress;
    // An instruction at FF leaves the counter at 256. Rows without a keyword may still follow it;
    // a row with one is an error.
    if (row.keyword.empty()) return false;
    writeErrorBlock(platform_, place_, kA2);
    return true;
  }

  std::string_view sourceName_;
  SourcePlace place_{};  // the row being assigned
  Platform& platform_;
  int counter_ = 0;
  std::string_view currentAddress_ = "00";
};

}  // namespace

PassOutcome assignAddresses(Assembly& assembly, Platform& platform) {
  LineTable& lines = assembly.lines;
  for (std::size_t number = 1; number <= LineTable::kCapacity; ++number) lines.row(number).address.clear();
  AddressCounter counter(assembly.openedName, platform);
  std::string line;  // one string for every listing line
  for (std::size_t number = 1; number <= lines.lastRowToWalk(); ++number) {
    SourceLine& row = lines.row(number);
    const bool printed = counter.assign(row);
    if (printed) platform.writeLine("");
    line.clear();
    line.append(row.address).append("  ");
    appendListingLine(line, row);
    // A faulty row is listed too, below its blocks, before the walk ends.
    platform.writeLine(line);
    if (printed) return PassOutcome::SourceError;
  }
  return PassOutcome::Clean;
}

}  // namespace nuvrasm
