#include "processor/call_stack.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

TEST(CallStackRing, SixteenthPushRollsOverAndPopFromEmptyRollsUnder) {
  CallStack stack;
  EXPECT_EQ(stack.pop(), 0);  // slot 15 holds its initial 0
  EXPECT_TRUE(stack.rolledUnder());
  EXPECT_EQ(stack.stackPointer(), 15);
  stack.clearMarks();

  CallStack full;
  for (int i = 1; i <= 15; ++i) full.push(i);
  EXPECT_FALSE(full.rolledOver());
  full.push(16);
  EXPECT_TRUE(full.rolledOver());
  EXPECT_EQ(full.stackPointer(), 0);
  full.clearMarks();
  EXPECT_EQ(full.pop(), 16);
  EXPECT_TRUE(full.rolledUnder());
  for (int i = 15; i >= 1; --i) EXPECT_EQ(full.pop(), i);
}

}  // namespace
}  // namespace nuvra
