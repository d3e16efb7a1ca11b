#include "language_server/ide/semantic_tokens.h"

#include <gtest/gtest.h>

#include "tests/language_server/ide_test_support.h"

namespace nuvrals {
namespace {

using nuvrals_test::analysed;
using nuvrals_test::rangeOf;
using nuvrals_test::textAt;

TEST(SemanticTokens, NameEveryWordByWhatItIs) {
  const auto analysis = analysed(
      "CONSTANT limit, 3C ; é😀\n"
      "loop: SUB s0, limit\n"
      "JUMP NZ, loop\n"
      "INPUT s1, (s2)\n"
      "RETURNI ENABLE\n");
  using T = TokenType;
  struct Expected {
    std::size_t line;
    const char* word;
    TokenType type;
  };
  const Expected expected[] = {
      {0, "CONSTANT", T::Keyword}, {0, "limit", T::EnumMember}, {0, "3C", T::Number},       {0, "; é😀", T::Comment},
      {1, "loop", T::Function},    {1, "SUB", T::Keyword},      {1, "s0", T::Variable},     {1, "limit", T::EnumMember},
      {2, "JUMP", T::Keyword},     {2, "NZ", T::Keyword},       {2, "loop", T::Function},   {3, "INPUT", T::Keyword},
      {3, "s1", T::Variable},      {3, "(s2)", T::Variable},    {4, "RETURNI", T::Keyword}, {4, "ENABLE", T::Keyword},
  };
  const std::vector<SemanticToken> tokens = semanticTokens(*analysis);
  ASSERT_EQ(tokens.size(), std::size(expected));
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    EXPECT_EQ(tokens[i].range, rangeOf(*analysis, expected[i].line, expected[i].word))
        << textAt(*analysis, tokens[i].range);
    EXPECT_EQ(tokens[i].type, expected[i].type) << expected[i].word;
  }
}

}  // namespace
}  // namespace nuvrals
