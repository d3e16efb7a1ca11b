/*
 * Builds a row's listing text by appending label, instruction and comment to the caller's string,
 * and prints it for a checked row while the console is open.
 */
#include "assembler/passes/listing_line.h"

namespace nuvrasm {

void appendListingLine(std::string& line, const SourceLine& row) {
  if (!row.label.empty()) line.append(row.label).append(": ");
  appendInstructionText(line, row);
  // A comment row still shows the comment mark, even without a comment.
  if (!row.comment.empty() || isCommentRow(row)) line += " ;";
  line += row.comment;
}

void appendInstructionText(std::string& line, const SourceLine& row) {
  line += keywordText(row.keyword);
  line += ' ';
  line += row.operand1;
  if (!row.operand2.empty()) {
    // Without operand1 there is no comma, as in "JUMP 3C".
    if (!row.operand1.empty()) line += ',';
    line += row.operand2;
  }
}

void listCheckedRow(SourceReport& report, std::string& line, const SourceLine& row, PassOutcome outcome,
                    ListedAddress address) {
  if (!report.consoleOpen()) return;
  const bool printed = outcome == PassOutcome::SourceError;
  if (printed) report.writeLine("");
  line.clear();
  if (address == ListedAddress::Shown) line.append(row.address).append("  ");
  appendListingLine(line, row);
  report.writeLine(line);
  // Shut only after the listing line, so the faulty row is still shown; later rows then return at
  // the first check.
  if (printed) report.shutConsole();
}

}  // namespace nuvrasm
