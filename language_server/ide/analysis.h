#pragma once
// One document as the assembler reads it: passes 1 to 3 run in memory on its text (nothing is
// written, no program is run), every non-faulty instruction encoded, and every error and warning
// of the run as a diagnostic with the range of the part of its row it is about. The other
// answers of this layer are functions over an Analysis. Not copied or moved: the rows and the
// line index hold views of the text it owns.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/passes/assembly.h"
#include "language_server/ide/line_index.h"
#include "language_server/ide/text_place.h"

namespace nuvrals {

enum class Severity { Error, Warning };

struct Diagnostic {
  TextRange range;
  Severity severity;
  std::string message;  // the assembler's text, each of its notes after "; "
  bool operator==(const Diagnostic&) const = default;
};

class Analysis {
 public:
  // A larger document is not read: its one diagnostic says so.
  static constexpr std::size_t kLargestDocument = std::size_t{64} << 20;

  explicit Analysis(std::string text);
  Analysis(const Analysis&) = delete;
  Analysis& operator=(const Analysis&) = delete;

  const std::string& text() const { return text_; }
  const LineIndex& lines() const { return lines_; }
  const std::vector<Diagnostic>& diagnostics() const { return diagnostics_; }
  // Whether the run found no error (warnings allowed) and read every row.
  bool assembles() const { return assembles_; }

  const nuvrasm::Assembly& assembly() const { return *assembly_; }
  // The rows 1 to n of the run, in order.
  std::size_t rows() const { return assembly_->lines.rows(); }
  const nuvrasm::SourceLine& row(std::size_t number) const { return assembly_->lines.row(number); }
  // The row read from an editor line, or nullptr for an empty line or one the run did not read.
  const nuvrasm::SourceLine* rowOnLine(std::size_t line) const;
  // The editor line of a row.
  static std::size_t lineOf(const nuvrasm::SourceLine& row) { return row.lineNumber - 1; }

  // A part of a row, by its span in the row's line.
  TextRange rangeOf(const nuvrasm::SourceLine& row, nuvrasm::ColumnSpan span) const;
  std::string_view textOf(const nuvrasm::SourceLine& row, nuvrasm::ColumnSpan span) const;

 private:
  void run();

  std::string text_;
  LineIndex lines_;
  std::unique_ptr<nuvrasm::Assembly> assembly_;
  std::vector<const nuvrasm::SourceLine*> rowOnLine_;
  std::vector<Diagnostic> diagnostics_;
  bool assembles_ = false;
};

}  // namespace nuvrals
