#include "assembler/passes/address_assigner.h"

#include <initializer_list>
#include <string>

#include "assembler/passes/error_block.h"
#include "assembler/passes/keywords.h"
#include "assembler/passes/listing_line.h"
#include "assembler/passes/source_text.h"
#include "common/text/hex_digits.h"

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
  explicit AddressCounter(SourceReport& report) : report_(report) {}

  // The label check, an ADDRESS directive, the row's address and the count of words, in this
  // order for one row; each check runs, even after another printed its block.
  PassOutcome assign(SourceLine& row) {
    line_ = row.lineNumber;
    PassOutcome outcome = checkLabel(row);
    if (row.keyword == Keyword::Address) outcome |= moveTo(row);
    outcome |= giveAddress(row);
    if (isMnemonic(row.keyword)) ++counter_;
    return outcome;
  }

  // A row that pass 1 found faulty keeps its label and takes the address its keyword gives
  // it, so that no later address moves: a keyword that was not recognised counts as an
  // instruction, a faulty ADDRESS leaves the counter as it was. Nothing of it is checked.
  void skip(SourceLine& row) {
    row.label = trimBoth(row.label);
    if (counter_ < kAddressCount) {
      currentAddress_ = nuvra::byteDigitsText(counter_);
      row.address = currentAddress_;
    } else {
      row.address = kNoAddress;
    }
    if (isMnemonic(row.keyword) || row.keyword == Keyword::None) ++counter_;
  }

 private:
  PassOutcome fail(RowPart part, std::string_view text, std::initializer_list<std::string_view> values = {}) {
    writeErrorBlock(report_, line_, text, values);
    report_.about(part);
    return PassOutcome::SourceError;
  }

  PassOutcome checkLabel(SourceLine& row) {
    if (const std::string_view trimmed = trimBoth(row.label); trimmed.size() != row.label.size()) row.label = trimmed;
    if (firstNonLabelCharacter(row.label) == std::string_view::npos) return PassOutcome::Clean;
    return fail(RowPart::Label, kL1, {row.label});
  }

  PassOutcome moveTo(const SourceLine& row) {
    const int target = nuvra::twoDigitValue(row.operand1);
    if (target < counter_) return fail(RowPart::Operand1, kA1, {row.operand1, currentAddress_});
    counter_ = target;
    return PassOutcome::Clean;
  }

  PassOutcome giveAddress(SourceLine& row) {
    if (counter_ < kAddressCount) {
      currentAddress_ = nuvra::byteDigitsText(counter_);
      row.address = currentAddress_;
      return PassOutcome::Clean;
    }
    row.address = kNoAddress;
    if (row.keyword == Keyword::None) return PassOutcome::Clean;
    return fail(RowPart::Keyword, kA2);
  }

  SourceReport& report_;
  std::size_t line_ = 0;  // the source line of the row being assigned
  int counter_ = 0;
  std::string_view currentAddress_ = "00";
};

}  // namespace

PassOutcome assignAddresses(Assembly& assembly, SourceReport& report) {
  LineTable& lines = assembly.lines;
  for (std::size_t number = 1; number <= LineTable::kCapacity; ++number) lines.row(number).address.clear();
  AddressCounter counter(report);
  return checkRows(
      lines, report, ListedAddress::Shown, [&](SourceLine& row) { return counter.assign(row); },
      [&](SourceLine& row) { counter.skip(row); });
}

}  // namespace nuvrasm
