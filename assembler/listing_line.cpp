#include "listing_line.h"

namespace nuvrasm {

std::string listingLine(const SourceLine& row) {
  std::string line;
  appendListingLine(line, row);
  return line;
}

void appendListingLine(std::string& line, const SourceLine& row) {
  if (!row.label.empty()) line.append(row.label).append(": ");
  line += row.keyword;
  line += ' ';
  line += row.operand1;
  if (!row.operand2.empty()) {
    if (!row.operand1.empty()) line += ',';
    line += row.operand2;
  }
  // A row with neither label nor keyword still shows the comment mark, even without a comment.
  if (!row.comment.empty() || (row.label.empty() && row.keyword.empty())) line += " ;";
  line += row.comment;
}

}  // namespace nuvrasm
