#pragma once
// The console listing line of one row, as passes 2 and 3 print it (pass 2 puts the address and
// two blanks in front). The blank after the keyword is always there, also without operands.

#include <string>

#include "assembler/passes/pass_outcome.h"
#include "assembler/passes/source_report.h"
#include "assembler/passes/source_tables.h"

namespace nuvrasm {

// Appends the listing line to `line`, so a pass can build every row's line in one string.
void appendListingLine(std::string& line, const SourceLine& row);

// The row's instruction as the listing and format.nvx show it: the keyword, a blank, operand1
// and, after a comma when operand1 is there, operand2.
void appendInstructionText(std::string& line, const SourceLine& row);

enum class ListedAddress { Shown, Left };

// The end of a checked row in pass 2 or 3 while the console is open: an empty line after its
// blocks, if it printed any, then its listing line (built in `line`), after which a row with
// blocks shuts the console.
void listCheckedRow(SourceReport& report, std::string& line, const SourceLine& row, PassOutcome outcome,
                    ListedAddress address);

// The row walk of pass 2 or 3: a row an earlier pass found faulty only goes to `skip`; every
// other row goes to `check`, whose outcome marks the row faulty or not and is listed with it.
template <typename Check, typename Skip>
PassOutcome checkRows(LineTable& lines, SourceReport& report, ListedAddress address, Check check, Skip skip) {
  PassOutcome outcome = PassOutcome::Clean;
  std::string line;  // one string for every listing line
  for (std::size_t number = 1; number <= lines.lastRowToWalk(); ++number) {
    SourceLine& row = lines.row(number);
    if (row.faulty) {
      skip(row);
      continue;
    }
    const PassOutcome rowOutcome = check(row);
    row.faulty = rowOutcome == PassOutcome::SourceError;
    outcome |= rowOutcome;
    listCheckedRow(report, line, row, rowOutcome, address);
  }
  return outcome;
}

}  // namespace nuvrasm
