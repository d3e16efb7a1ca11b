#pragma once
// Documents for the tests of the language server's answers, and places in them found by text,
// so that a table names a place by its line and the word there.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "language_server/ide/analysis.h"

namespace nuvrals_test {

inline std::unique_ptr<nuvrals::Analysis> analysed(std::string text) {
  return std::make_unique<nuvrals::Analysis>(std::move(text));
}

// The place of the `occurrence`th `word` on the line (from 0), plus `offset` bytes into it.
inline nuvrals::TextPoint at(const nuvrals::Analysis& analysis, std::size_t line, std::string_view word,
                             std::size_t offset = 0, int occurrence = 0) {
  const std::string_view text = analysis.lines().line(line);
  std::size_t column = text.find(word);
  while (occurrence-- > 0 && column != std::string_view::npos) column = text.find(word, column + 1);
  EXPECT_NE(column, std::string_view::npos) << "no '" << word << "' on line " << line;
  return {line, column + offset};
}

// The range of that word.
inline nuvrals::TextRange rangeOf(const nuvrals::Analysis& analysis, std::size_t line, std::string_view word,
                                  int occurrence = 0) {
  const nuvrals::TextPoint start = at(analysis, line, word, 0, occurrence);
  return {start, {line, start.column + word.size()}};
}

// The text a range covers, for messages and checks.
inline std::string textAt(const nuvrals::Analysis& analysis, const nuvrals::TextRange& range) {
  if (range.start.line != range.end.line) return "<several lines>";
  return std::string(
      analysis.lines().line(range.start.line).substr(range.start.column, range.end.column - range.start.column));
}

}  // namespace nuvrals_test
