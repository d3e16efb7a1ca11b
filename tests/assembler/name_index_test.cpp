// NameIndex finds names by their text, not by where the text lies; a later value replaces an
// earlier one, and a full index refuses a new name instead of losing one.
#include "name_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuvrasm {
namespace {

TEST(NameIndex, FindsByTextAndTheLastValueWins) {
  NameIndex<int, 8> index;
  const std::string loop = "loop";
  const std::string empty;
  index.set(loop, 1);
  index.set(empty, 2);
  index.set("done", 3);
  index.set(std::string("loop"), 4);  // the same name in other storage
  ASSERT_NE(index.find("loop"), nullptr);
  EXPECT_EQ(*index.find("loop"), 4);
  ASSERT_NE(index.find(""), nullptr);
  EXPECT_EQ(*index.find(""), 2);
  EXPECT_EQ(*index.find("done"), 3);
  EXPECT_EQ(index.find("Loop"), nullptr);  // names differ in case
  EXPECT_EQ(index.find("loo"), nullptr);
  EXPECT_FALSE(index.contains("loops"));
}

TEST(NameIndex, HoldsAsManyNamesAsItsCapacityAndRefusesOneMore) {
  constexpr std::size_t kCapacity = 600;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < kCapacity; ++i) names.push_back("label_" + std::to_string(i));
  NameIndex<std::size_t, kCapacity> index;
  for (std::size_t i = 0; i < kCapacity; ++i) index.set(names[i], i);
  for (std::size_t i = 0; i < kCapacity; ++i) {
    ASSERT_NE(index.find(names[i]), nullptr) << names[i];
    EXPECT_EQ(*index.find(names[i]), i);
  }
  index.set(names.front(), 7);  // an existing name still takes a new value
  EXPECT_EQ(*index.find(names.front()), 7u);
  EXPECT_THROW(index.set("one_more", 0), FatalError);
}

}  // namespace
}  // namespace nuvrasm
