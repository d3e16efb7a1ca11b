// The command tail: the words after the program name joined by single blanks, leading blanks
// removed and nothing else changed.
#include "common/text/command_tail.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

TEST(CommandTail, JoinsArgumentsAndDropsLeadingBlanksOnly) {
  EXPECT_EQ(commandTail({}), "");
  EXPECT_EQ(commandTail({"  a", "b ", " c"}), "a b   c");
  EXPECT_EQ(commandTail({"", "", "x"}), "x");
  EXPECT_EQ(commandTail({"\ta"}), "\ta");
  EXPECT_EQ(commandTail({"   "}), "");
}

}  // namespace
}  // namespace nuvra
