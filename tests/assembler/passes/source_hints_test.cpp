// The keyword hint: the one keyword within one edit of a word of three to five letters, or two
// edits of a longer word (insertions, deletions, substitutions and swaps of two neighbours),
// and no other keyword as near. Runs of the whole assembler show the hints among the other
// lines; here the cases at the edges of those rules.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "assembler/passes/source_hints.h"
#include "common/text/line_bound.h"

namespace nuvrasm_test {
namespace {

struct HintCase {
  std::string name;
  std::string instructionText;
  std::optional<std::string> meant;  // the keyword the hint names, or none
};

class KeywordHint : public testing::TestWithParam<HintCase> {};

TEST_P(KeywordHint, NamesTheOnlyNearKeyword) {
  const HintCase& c = GetParam();
  const std::optional<std::string> hint = nuvrasm::keywordHint(c.instructionText);
  if (c.meant) {
    EXPECT_EQ(hint, "did you mean '" + *c.meant + "'?");
  } else {
    EXPECT_EQ(hint, std::nullopt);
  }
}

INSTANTIATE_TEST_SUITE_P(Distances, KeywordHint,
                         testing::Values(HintCase{"swap_of_neighbours", "LAOD s0, 05", "LOAD"},
                                         HintCase{"lower_case_word", "laod s0, 05", "LOAD"},
                                         HintCase{"swap_in_a_long_word", "CONSTNAT max, 05", "CONSTANT"},
                                         HintCase{"one_letter_left_out", "ADRESS 10", "ADDRESS"},
                                         HintCase{"two_edits_in_a_long_word", "KONSTAN max, 05", "CONSTANT"},
                                         HintCase{"three_edits_in_a_long_word", "KONSTNA max, 05", std::nullopt},
                                         HintCase{"two_edits_in_a_short_word", "ADRES 10", std::nullopt},
                                         HintCase{"two_letters_too_short", "CONSTA max, 05", "CONSTANT"},
                                         HintCase{"two_letters_too_long", "JUMPXX 10", "JUMP"},
                                         HintCase{"three_letters_too_long", "JUMPXXX 10", std::nullopt},
                                         HintCase{"two_past_the_longest_keyword", "ADDRESSXX 10", "ADDRESS"},
                                         HintCase{"three_past_the_longest_keyword", "CONSTANTXYZ max, 05",
                                                  std::nullopt},
                                         HintCase{"two_keywords_two_away", "RETURNXX", std::nullopt},
                                         HintCase{"two_keywords_one_away", "SL2 s0", std::nullopt},
                                         HintCase{"words_under_three_letters_take_no_edit", "LD s0, 05", std::nullopt},
                                         HintCase{"no_word", "; comment", std::nullopt}),
                         [](const auto& info) { return info.param.name; });

// A word as long as a line may be is compared with no keyword, whatever it begins with.
INSTANTIATE_TEST_SUITE_P(
    LongestWords, KeywordHint,
    testing::Values(HintCase{"letters_of_a_whole_line", std::string(nuvra::kLineBound, 'L'), std::nullopt},
                    HintCase{"keyword_then_letters", "LOAD" + std::string(nuvra::kLineBound - 4, 'X'), std::nullopt},
                    HintCase{"near_keyword_then_letters", "LAOD" + std::string(nuvra::kLineBound - 4, 'D') + " s0, 05",
                             std::nullopt}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace nuvrasm_test
