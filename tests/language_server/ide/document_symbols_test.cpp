#include "language_server/ide/document_symbols.h"

#include <gtest/gtest.h>

#include "tests/language_server/ide_test_support.h"

namespace nuvrals {
namespace {

using nuvrals_test::analysed;
using nuvrals_test::rangeOf;

TEST(DocumentSymbols, LabelsRunToTheNextLabelAndConstantsStandAlone) {
  const auto analysis = analysed(
      "CONSTANT limit, 3c\n"  // 0
      "start: LOAD s0, 00\n"  // 1
      "  ADD s0, 01\n"        // 2
      "\n"                    // 3
      "next: RETURN ; é\n"    // 4
      "  JUMP start\n");      // 5, then an empty last line 6
  const std::vector<DocumentSymbol> symbols = documentSymbols(*analysis);
  ASSERT_EQ(symbols.size(), 3u);
  EXPECT_EQ(symbols[0].name, "limit");
  EXPECT_EQ(symbols[0].kind, SymbolKind::Constant);
  EXPECT_EQ(symbols[0].detail, "= 3C");
  EXPECT_EQ(symbols[0].selection, rangeOf(*analysis, 0, "limit"));

  EXPECT_EQ(symbols[1].name, "start");
  EXPECT_EQ(symbols[1].kind, SymbolKind::Function);
  EXPECT_EQ(symbols[1].detail, "address 00");
  EXPECT_EQ(symbols[1].range, (TextRange{{1, 0}, {3, 0}}));  // up to the line before the next label
  EXPECT_EQ(symbols[1].selection, rangeOf(*analysis, 1, "start"));

  EXPECT_EQ(symbols[2].name, "next");
  EXPECT_EQ(symbols[2].detail, "address 02");
  EXPECT_EQ(symbols[2].range, (TextRange{{4, 0}, {6, 0}}));  // to the end
}

}  // namespace
}  // namespace nuvrals
