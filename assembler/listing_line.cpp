#include "listing_line.h"

namespace nuvrasm {

std::string listingLine(const SourceLine& row) {
  LineBuffer line;
  appendListingLine(line, row);
  return std::string(line.view());
}

void appendListingLine(LineBuffer& line, const SourceLine& row) {
  // The fields and the five characters between them.
  LineCursor out = line.openRoom(row.label.size() + row.keyword.size() + row.operand1.size() + row.operand2.size() +
                                 row.comment.size() + 6);
  if (!row.label.empty()) out << row.label << ": ";
  out << row.keyword << ' ' << row.operand1;
  if (!row.operand2.empty()) {
    if (!row.operand1.empty()) out << ',';
    out << row.operand2;
  }
  // A row with neither label nor keyword still shows the comment mark, even without a comment.
  if (!row.comment.empty() || (row.label.empty() && row.keyword.empty())) out << " ;";
  out << row.comment;
  line.close(out);
}

}  // namespace nuvrasm
