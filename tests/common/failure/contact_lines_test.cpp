// The lines that end the failure blocks: name, company, an empty line and the contact line,
// all but the empty one after the same blanks.
#include "common/failure/contact_lines.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

TEST(ContactLines, AreIndentedAlikeAroundAnEmptyLine) {
  const std::array<std::string, 4> expected{"    Tobrin", "    Zentrik Ltd", "",
                                            "    email: nuvra-support@example.org"};
  EXPECT_EQ(contactLines(4), expected);
  EXPECT_EQ(contactLines(24)[0], std::string(24, ' ') + "Tobrin");
  EXPECT_EQ(contactLines(24)[2], "");
  EXPECT_EQ(contactLine(24), std::string(24, ' ') + "email: nuvra-support@example.org");
  EXPECT_EQ(contactLine(0), "email: nuvra-support@example.org");
}

}  // namespace
}  // namespace nuvra
