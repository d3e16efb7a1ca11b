#include "processor/program_place.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "listing_logs.h"

namespace nuvra {
namespace {

using nuvra_test::kLabelsLog;
using nuvra_test::readLog;

TEST(ProgramPlace, TwoHexDigitsAreAnAddressAndOtherTextALabelOfTheListing) {
  const ProgramSymbols symbols = readLog(kLabelsLog);
  struct Case {
    std::string text;
    bool withListing;
    std::optional<int> address;
    std::string problem;
  };
  for (const Case& c : std::vector<Case>{
           {"05", false, 0x05, ""},
           {"aB", false, 0xAB, ""},
           {"ff", true, 0xFF, ""},
           {"back", true, 0x02, ""},
           {"twice", true, 0x03, ""},
           {"back", false, std::nullopt, "the label 'back' needs the listing labels.log, which is not there"},
           {"five", true, std::nullopt, "'five' is a CONSTANT in labels.log, not a label"},
           {"late", true, std::nullopt, "the label 'late' in labels.log lies past address FF"},
           {"nowhere", true, std::nullopt, "labels.log has no label 'nowhere'"},
           {"5", true, std::nullopt, "labels.log has no label '5'"},
           {"0x05", true, std::nullopt, "labels.log has no label '0x05'"},
       }) {
    const ResolvedPlace place = resolvePlace(c.text, c.withListing ? &symbols : nullptr, "labels.log");
    EXPECT_EQ(place.address, c.address) << c.text;
    EXPECT_EQ(place.problem, c.problem) << c.text;
  }
}

}  // namespace
}  // namespace nuvra
