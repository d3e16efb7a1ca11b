#include "language_server/ide/completion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/language_server/ide_test_support.h"

namespace nuvrals {
namespace {

using nuvrals_test::analysed;

std::set<std::string> textsOf(const std::vector<Completion>& items) {
  std::set<std::string> texts;
  for (const Completion& item : items) texts.insert(item.text);
  return texts;
}

// Each line of the table is the line being typed, the cursor at its end.
TEST(Completion, OffersWhatMayStandAtThePoint) {
  struct Case {
    std::string line;
    std::set<std::string> present;
    std::set<std::string> absent;
  };
  const Case cases[] = {
      {"", {"LOAD", "ADDRESS", "CONSTANT", "RETURNI", "ENABLE"}, {"s0", "loop"}},
      {"top: AD", {"ADD", "ADDCY", "ADDRESS"}, {"s0"}},
      {"  LOAD ", {"s0", "sF"}, {"loop", "limit", "LOAD"}},
      {"  LOAD s1, ", {"s0", "loop", "limit"}, {"C", "(s0)"}},
      {"  OUTPUT s1, ", {"(s0)", "(sF)", "limit"}, {"s0"}},
      {"  JUMP ", {"C", "NC", "Z", "NZ", "loop", "limit"}, {"s0"}},
      {"  CALL NZ, ", {"loop"}, {"NZ", "s0"}},
      {"  RETURN ", {"C", "NZ"}, {"loop"}},
      {"  RETURNI ", {"ENABLE", "DISABLE"}, {"C"}},
      {"  DISABLE ", {"INTERRUPT"}, {}},
      {"  RL ", {"s3"}, {"loop"}},
      {"  LOAD s0, 01 ; ", {}, {"s0", "LOAD", "loop"}},
      {"  CONSTANT ", {}, {"s0", "loop"}},
  };
  for (const Case& c : cases) {
    const auto analysis = analysed("CONSTANT limit, 3C\nloop: LOAD s0, 01\n" + c.line + "\n");
    const std::set<std::string> texts = textsOf(completionsAt(*analysis, {2, c.line.size()}));
    for (const std::string& text : c.present) EXPECT_TRUE(texts.contains(text)) << "'" << c.line << "' lacks " << text;
    for (const std::string& text : c.absent) EXPECT_FALSE(texts.contains(text)) << "'" << c.line << "' offers " << text;
  }
}

TEST(Completion, EachItemHasAShortDetail) {
  for (const std::string line : {"", "JUMP ", "RETURNI ", "ENABLE ", "OUTPUT s0, ", "LOAD "}) {
    const auto analysis = analysed("CONSTANT limit, 3C\nloop: LOAD s0, 01\n" + line + "\n");
    const std::vector<Completion> items = completionsAt(*analysis, {2, line.size()});
    ASSERT_FALSE(items.empty()) << line;
    for (const Completion& item : items) EXPECT_FALSE(item.detail.empty()) << line << item.text;
  }
  const auto analysis = analysed("CONSTANT limit, 3C\nloop: LOAD s0, 01\nJUMP \n");
  const std::vector<Completion> items = completionsAt(*analysis, {2, 5});
  const auto label =
      std::find_if(items.begin(), items.end(), [](const Completion& item) { return item.text == "loop"; });
  ASSERT_NE(label, items.end());
  EXPECT_EQ(label->kind, CompletionKind::Label);
  EXPECT_NE(label->detail.find("00"), std::string::npos) << label->detail;  // its address
}

}  // namespace
}  // namespace nuvrals
