// Definition, declaration and references of labels and CONSTANT names.

#include "language_server/ide/names.h"

#include <gtest/gtest.h>

#include "tests/language_server/ide_test_support.h"

namespace nuvrals {
namespace {

using nuvrals_test::analysed;
using nuvrals_test::at;
using nuvrals_test::rangeOf;

// A label on two rows (lines 1 and 4), uses before and after both, a constant.
constexpr std::string_view kSource =
    "CONSTANT limit, 3C ; é😀 limit\n"  // 0
    "loop: LOAD s0, limit\n"           // 1
    "JUMP loop\n"                      // 2
    "SUB s0, limit\n"                  // 3
    "loop: JUMP NZ, loop\n"            // 4
    "CALL loop\n";                     // 5

TEST(Names, AreFoundOnTheirDeclarationsAndUsesOnly) {
  const auto analysis = analysed(std::string(kSource));
  struct Case {
    TextPoint point;
    const char* name;  // "" for none
  };
  const Case cases[] = {
      {at(*analysis, 1, "loop"), "loop"},
      {at(*analysis, 1, "loop", 4), "loop"},  // right after the word
      {at(*analysis, 2, "loop", 2), "loop"},
      {at(*analysis, 0, "limit", 1), "limit"},
      {at(*analysis, 3, "limit"), "limit"},
      {at(*analysis, 0, "limit", 0, 1), ""},  // in a comment
      {at(*analysis, 2, "JUMP"), ""},
      {at(*analysis, 3, "s0"), ""},
      {{9, 0}, ""},  // past the end
      {{2, 400}, ""},
  };
  for (const Case& c : cases) {
    const std::optional<NameAt> name = nameAt(*analysis, c.point);
    EXPECT_EQ(name ? name->name : "", c.name) << c.point.line << ":" << c.point.column;
  }
}

TEST(Names, ALabelOnSeveralRowsIsDefinedByTheLastAndDeclaredByAll) {
  const auto analysis = analysed(std::string(kSource));
  const NamePlaces places = placesOf(*analysis, "loop", NameKind::Label);
  EXPECT_EQ(places.definition, rangeOf(*analysis, 4, "loop"));
  EXPECT_EQ(places.declarations, (std::vector{rangeOf(*analysis, 1, "loop"), rangeOf(*analysis, 4, "loop")}));
  EXPECT_EQ(places.uses, (std::vector{rangeOf(*analysis, 2, "loop"), rangeOf(*analysis, 4, "loop", 1),
                                      rangeOf(*analysis, 5, "loop")}));

  const NamePlaces constant = placesOf(*analysis, "limit", NameKind::Constant);
  EXPECT_EQ(constant.definition, rangeOf(*analysis, 0, "limit"));
  EXPECT_EQ(constant.uses, (std::vector{rangeOf(*analysis, 1, "limit"), rangeOf(*analysis, 3, "limit")}));
}

TEST(Names, UsesInFaultyRowsCountAndUndeclaredNamesAreNone) {
  const auto analysis = analysed("go: LOAD s0, 01\nJUMP go\nADD s0, go, 3\nJUMP gone\n");
  EXPECT_EQ(placesOf(*analysis, "go", NameKind::Label).uses.size(), 1u);
  EXPECT_FALSE(nameAt(*analysis, at(*analysis, 3, "gone")).has_value());
}

}  // namespace
}  // namespace nuvrals
