#pragma once
// The tables shared by all passes: the LineTable of source rows and the ConstantTable.
// Every index is checked against the capacity; one beyond it throws FatalError OutOfLimits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "assembler/passes/keywords.h"
#include "assembler/platform/fatal_error.h"

namespace nuvrasm {

// What pass 3 takes a second operand for: a constant of two hex digits ("k"), a register
// ("sY"), an indirect port register ("(sY)") or a label; None before pass 3 and for a row
// without a second operand.
enum class OperandKind : std::uint8_t { None, Constant, Register, PortRegister, Label };

// Where a part of a row stands in its source line: the byte it starts at and its length in bytes.
struct ColumnSpan {
  std::size_t start = 0;
  std::size_t length = 0;
};

// The parts of a row as pass 1 finds them in the line, each without the blanks around it, for
// front ends that point at a part (an editor's ranges); empty where the row has no such part.
// The keyword's span covers the first word of an instruction that has no keyword recognised.
struct RowSpans {
  ColumnSpan label;
  ColumnSpan keyword;
  ColumnSpan operand1;  // a JUMP or CALL without a condition has its target as operand2 only
  ColumnSpan operand2;
  ColumnSpan comment;  // after the semicolon
};

// One non-empty source line and what the passes make of it; every text field as printed.
struct SourceLine {
  std::string address;                           // pass 2: two hex digits, or two blanks beyond FF
  std::string code;                              // pass 5: the InstructionWord, or "" for a row without a word
  std::string label;                             // pass 1 (as written), trimmed by pass 2
  Keyword keyword = Keyword::None;               // pass 1
  std::string operand1;                          // pass 1; a CONSTANT label is trimmed by pass 3
  std::string operand2;                          // pass 1 raw, normalised by pass 3
  OperandKind operand2Kind = OperandKind::None;  // pass 3
  std::string comment;                           // pass 1: text after the first semicolon, as written
  std::size_t lineNumber = 0;                    // pass 1: the source line it came from, counted as an editor does
  // Set by the pass that printed an error block about the row. The later passes keep its label
  // and give it the address its keyword takes, and check nothing more of it.
  bool faulty = false;
  RowSpans spans;  // pass 1
};

// A row of a comment only (or of nothing), listed and formatted with its comment mark alone.
inline bool isCommentRow(const SourceLine& row) { return row.label.empty() && row.keyword == Keyword::None; }

// Rows numbered 1 to kCapacity; rows() is n, the number in use.
class LineTable {
 public:
  static constexpr std::size_t kCapacity = 600;

  SourceLine& row(std::size_t number) { return rows_.at(checked(number)); }
  const SourceLine& row(std::size_t number) const { return rows_.at(checked(number)); }

  std::size_t rows() const { return used_; }
  // Appends an empty row and returns its number.
  std::size_t addRow() {
    checked(used_ + 1);
    return ++used_;
  }
  // The later passes treat row 1 even when the source gave no row.
  std::size_t lastRowToWalk() const { return used_ == 0 ? 1 : used_; }

 private:
  static std::size_t checked(std::size_t number) {
    if (number < 1 || number > kCapacity) throw FatalError::outOfLimits();
    return number - 1;
  }
  std::array<SourceLine, kCapacity> rows_{};
  std::size_t used_ = 0;
};

struct Constant {
  std::string label;
  std::string value;  // two upper-case hex digits
};

// Entries numbered 1 to kCapacity in the order of the CONSTANT rows; entries() is m.
class ConstantTable {
 public:
  static constexpr std::size_t kCapacity = 100;

  Constant& entry(std::size_t number) { return entries_.at(checked(number)); }
  const Constant& entry(std::size_t number) const { return entries_.at(checked(number)); }
  std::size_t entries() const { return used_; }
  std::size_t addEntry() {
    checked(used_ + 1);
    return ++used_;
  }
  // Takes back the entry added last.
  void removeLastEntry() {
    entry(used_) = {};
    --used_;
  }
  void clear() {
    entries_ = {};
    used_ = 0;
  }

 private:
  static std::size_t checked(std::size_t number) {
    if (number < 1 || number > kCapacity) throw FatalError::outOfLimits();
    return number - 1;
  }
  std::array<Constant, kCapacity> entries_{};
  std::size_t used_ = 0;
};

}  // namespace nuvrasm
