// The name an input is opened under: the tail lower-cased with the extension ensured, or, only
// when no file has that name, the tail as typed with the extension ensured.
#include "common/files/input_name.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace nuvra {
namespace {

TEST(InputName, TheExtensionIsAppendedUnlessTheNameEndsInItInAnyCase) {
  EXPECT_EQ(withExtension("prog", ".nvx"), "prog.nvx");
  EXPECT_EQ(withExtension("PROG.NVX", ".nvx"), "PROG.NVX");
  EXPECT_EQ(withExtension("Prog.Coe", ".coe"), "Prog.Coe");
  EXPECT_EQ(withExtension("prog.txt", ".nvx"), "prog.txt.nvx");
  EXPECT_EQ(withExtension("nvx", ".nvx"), "nvx.nvx");
  EXPECT_EQ(withExtension("", ".coe"), ".coe");
  EXPECT_EQ(knownInputName("Dir/My Prog", ".nvx"), "dir/my prog.nvx");
  EXPECT_EQ(knownInputName("DEMO.COE", ".coe"), "demo.coe");
}

struct Files {
  std::set<std::string> present;
  mutable std::vector<std::string> asked;
  bool operator()(const std::string& name) const {
    asked.push_back(name);
    return present.contains(name);
  }
};

TEST(InputName, TheNameAsTypedIsOpenedOnlyWhenTheLowerCaseOneIsMissing) {
  struct Case {
    std::string tail;
    std::set<std::string> present;
    std::string opened;
    std::vector<std::string> asked;
  };
  const Case cases[] = {
      {"Prog", {"prog.nvx", "Prog.nvx"}, "prog.nvx", {"prog.nvx"}},
      {"Prog", {"Prog.nvx"}, "Prog.nvx", {"prog.nvx", "Prog.nvx"}},
      {"PROG.NVX", {"PROG.NVX"}, "PROG.NVX", {"prog.nvx", "PROG.NVX"}},
      {"Prog", {}, "prog.nvx", {"prog.nvx", "Prog.nvx"}},
      {"prog", {}, "prog.nvx", {"prog.nvx", "prog.nvx"}},
  };
  for (const Case& c : cases) {
    const Files files{c.present, {}};
    const InputName name = resolveInputName(c.tail, ".nvx", files);
    EXPECT_EQ(name.known, knownInputName(c.tail, ".nvx")) << c.tail;
    EXPECT_EQ(name.opened, c.opened) << c.tail;
    EXPECT_EQ(files.asked, c.asked) << c.tail;
  }
}

}  // namespace
}  // namespace nuvra
