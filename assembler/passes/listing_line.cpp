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
    if (!row.operand1.empty()) line += ',';
    line += row.operand2;
  }
}

}  // namespace nuvrasm
