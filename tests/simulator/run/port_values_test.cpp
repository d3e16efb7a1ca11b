#include "simulator/run/port_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/run/usage_error.h"

namespace nuvrasim {
namespace {

using namespace std::string_literals;

std::string text(const ByteText& bytes) { return {bytes.data(), bytes.size()}; }

std::vector<std::string> texts(const std::vector<ByteText>& values) {
  std::vector<std::string> out;
  for (const ByteText& value : values) out.push_back(text(value));
  return out;
}

TEST(PortValues, AnInputOptionGivesOnePortItsValuesInOrderInEitherCase) {
  struct Case {
    std::string option;
    std::string port;
    std::vector<std::string> values;
  };
  for (const Case& c : std::vector<Case>{
           {"01=2a", "01", {"2A"}},
           {"ff=00,7F,aB", "FF", {"00", "7F", "AB"}},
           {"3c=00,00", "3C", {"00", "00"}},
       }) {
    const PortValueList list = parseInputOption(c.option);
    EXPECT_EQ(text(list.port), c.port) << c.option;
    EXPECT_EQ(texts(list.values), c.values) << c.option;
  }
}

TEST(PortValues, AnInputOptionWithAnythingButTwoHexDigitsEachIsAUsageError) {
  struct Case {
    std::string option;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {"01", "--input '01': PORT=V[,V]... expected"},
           {"1=00", "--input '1=00': port '1' is not two hex digits"},
           {"G1=00", "--input 'G1=00': port 'G1' is not two hex digits"},
           {"=00", "--input '=00': port '' is not two hex digits"},
           {"01=", "--input '01=': value '' is not two hex digits"},
           {"01=00,,01", "--input '01=00,,01': value '' is not two hex digits"},
           {"01=00,", "--input '01=00,': value '' is not two hex digits"},
           {"01=123", "--input '01=123': value '123' is not two hex digits"},
           {"01=0x", "--input '01=0x': value '0x' is not two hex digits"},
           {"01= 5", "--input '01= 5': value ' 5' is not two hex digits"},
       }) {
    try {
      parseInputOption(c.option);
      ADD_FAILURE() << c.option << " was taken";
    } catch (const UsageError& error) {
      EXPECT_EQ(error.what(), c.message);
      EXPECT_TRUE(error.pointsToHelp()) << c.option;
    }
  }
}

TEST(PortValues, AStimulusLineIsAPortAndItsValuesWithCommentsToTheLineEnd) {
  struct Case {
    std::string line;
    bool hasValues;
    std::string port;
    std::vector<std::string> values;
  };
  for (const Case& c : std::vector<Case>{
           {"01 2A 3b", true, "01", {"2A", "3B"}},
           {"  01\t2A   # the first reading", true, "01", {"2A"}},
           {"a0 00#no blank before the comment", true, "A0", {"00"}},
           {"01", true, "01", {}},
           {"", false, "", {}},
           {" \t ", false, "", {}},
           {"# 01 02", false, "", {}},
       }) {
    const std::optional<PortValueList> list = parseStimulusLine(c.line);
    ASSERT_EQ(list.has_value(), c.hasValues) << c.line;
    if (!list) continue;
    EXPECT_EQ(text(list->port), c.port) << c.line;
    EXPECT_EQ(texts(list->values), c.values) << c.line;
  }
  for (const auto& [line, message] : std::vector<std::pair<std::string, std::string>>{
           {"1 2A", "port '1' is not two hex digits"},
           {"01 2A 3", "value '3' is not two hex digits"},
           {"01,2A", "port '01,2A' is not two hex digits"},
           {"01 2A3B", "value '2A3B' is not two hex digits"},
           {"0\0 2A"s, "port '0\0' is not two hex digits"s},
       }) {
    try {
      parseStimulusLine(line);
      ADD_FAILURE() << line << " was taken";
    } catch (const StimulusLineError& error) {
      EXPECT_EQ(error.text(), message);
    }
  }
}

TEST(PortValues, EachPortHandsOutItsValuesInTheOrderTheyWereAdded) {
  PortValues values;
  values.add(parseInputOption("01=2A,3B"));
  values.add(parseInputOption("02=00"));
  values.add(*parseStimulusLine("01 44"));
  for (const std::string expected : {"2A", "3B", "44"}) {
    const auto value = values.take({'0', '1'});
    ASSERT_TRUE(value);
    EXPECT_EQ(text(*value), expected);
  }
  EXPECT_EQ(values.take({'0', '1'}), std::nullopt);
  EXPECT_EQ(text(*values.take({'0', '2'})), "00");
  EXPECT_EQ(values.take({'0', '2'}), std::nullopt);
  EXPECT_EQ(values.take({'0', '3'}), std::nullopt);
  EXPECT_EQ(values.take({'z', 'z'}), std::nullopt);  // a port of a hand-made word
}

}  // namespace
}  // namespace nuvrasim
