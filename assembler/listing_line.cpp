#include "listing_line.h"

namespace nuvrasm {

std::string listingLine(const SourceLine& row) {
  LineBuffer line;
  appendListingLine(line, row);
  return std::string(line.view());
}

void appendListingLine(LineBuffer& line, const SourceLine& row) {
  if (!row.label.empty()) line << row.label << ": ";
  line << row.keyword << ' ' << row.operand1;
  if (!row.operand2.empty()) {
    if (!row.operand1.empty()) line << ',';
    line << row.operand2;
  }
  // A row with neither label nor keyword still shows the comment mark, even without a comment.
  if (!row.comment.empty() || (row.label.empty() && row.keyword.empty())) line << " ;";
  line << row.comment;
}

}  // namespace nuvrasm
