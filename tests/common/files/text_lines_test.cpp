#include "common/files/text_lines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/failure/fatal_error.h"
#include "common/text/line_bound.h"

namespace nuvra {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
  TextLines reader(text);
  std::vector<std::string> lines;
  while (std::optional<std::string> line = reader.readLine()) lines.push_back(*line);
  return lines;
}

TEST(TextLines, EndAtLineFeedsWithACarriageReturnBeforeOneDropped) {
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a\n", {"a"}},
      {"a\r\nb\n", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},  // an empty line kept; a last line without its end
      {"a\rb\n", {"a\rb"}},        // a lone carriage return is part of the line
      {"a\r", {"a\r"}},            // and so is one that no line feed follows
      {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
  };
  for (const auto& c : cases) EXPECT_EQ(linesOf(c.text), c.lines) << c.text;
}

TEST(TextLines, ALineAtTheBoundIsTakenOnePastItIsRefused) {
  EXPECT_EQ(linesOf(std::string(kLineBound, 'x') + "\n").at(0).size(), kLineBound);
  const std::string longer = std::string(kLineBound + 1, 'x') + "\n";
  TextLines reader(longer);
  try {
    reader.readLine();
    FAIL() << "a line past the bound was taken";
  } catch (const FatalError& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::OutOfMemory);
  }
}

}  // namespace
}  // namespace nuvra
