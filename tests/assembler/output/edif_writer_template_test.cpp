// The template shipped in data/ must be usable as it stands: LF line ends, balanced EDIF, the
// name marker, and one INIT line with an empty pair of quotes for each of the sixteen strings.

#include <gtest/gtest.h>

#include <sstream>

#include "assembler/output/edif_writer.h"
#include "tests/assembler/back_end_support.h"
#include "tests/support/assembler/planted_failure_platform.h"

namespace nuvrasm {
namespace {

std::string shippedTemplate() { return nuvra_test::readFile(std::string(NUVRA_SOURCE_DIR) + "/data/nuvrasm.dat"); }

std::vector<std::string> lfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ShippedTemplate, IsBalancedEdifWithLineFeedEndsOnly) {
  const std::string text = shippedTemplate();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.find('\x1A'), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_TRUE(text.starts_with("(edif PROGROM\n"));
  EXPECT_NE(text.find("(edifVersion 2 0 0)"), std::string::npos);
  // Parentheses balance outside strings, and the whole file is one expression.
  int depth = 0;
  bool inString = false;
  std::size_t closedAt = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') inString = !inString;
    if (inString || (c != '(' && c != ')')) continue;
    EXPECT_EQ(closedAt, std::string::npos) << "text after the closing parenthesis at " << closedAt;
    depth += c == '(' ? 1 : -1;
    ASSERT_GE(depth, 0) << "at byte " << i;
    if (depth == 0) closedAt = i;
  }
  EXPECT_FALSE(inString);
  EXPECT_EQ(depth, 0);
}

TEST(ShippedTemplate, HasTheNameMarkerAndOneInitLinePerString) {
  const std::string digits = "0123456789ABCDEF";
  std::vector<int> initLines(16, 0);
  int nameLines = 0;
  for (const std::string& line : lfLines(shippedTemplate())) {
    const std::size_t name = line.find("PROGROM");
    if (name != std::string::npos) {
      ++nameLines;
      EXPECT_EQ(line.find("PROGROM", name + 1), std::string::npos) << line;
    }
    const std::size_t init = line.find("INIT_0");
    if (init == std::string::npos) continue;
    EXPECT_EQ(line.find("INIT_0", init + 1), std::string::npos) << line;
    const std::size_t digit = digits.find(line.at(init + 6));
    ASSERT_NE(digit, std::string::npos) << line;
    ++initLines[digit];
    EXPECT_NE(line.find("\"\"", init + 7), std::string::npos) << line;
  }
  EXPECT_GE(nameLines, 1);
  for (std::size_t b = 0; b < 16; ++b) EXPECT_EQ(initLines[b], 1) << "INIT_0" << digits[b];
}

TEST(ShippedTemplate, CopiedForTheWorkedExampleKeepsItsLinesAndFillsInit00) {
  auto assembly = nuvrasm_test::demoAssembly();
  const char* words[] = {"", "", "0000", "4001", "603C", "9501", "F010", "8080"};
  for (std::size_t i = 1; i <= 8; ++i) assembly->lines.row(i).code = words[i - 1];
  PlantedFailurePlatform platform;
  platform.files["nuvrasm.dat"] = shippedTemplate();
  writeEdif(*assembly, programMemory(assembly->lines), platform);
  const std::string& edn = platform.files.at("demo.edn");
  const std::vector<std::string> templateLines = lfLines(shippedTemplate());
  std::size_t count = 0;
  for (std::size_t at = 0; (at = edn.find("\r\n", at)) != std::string::npos; at += 2) ++count;
  EXPECT_EQ(count, templateLines.size());
  EXPECT_TRUE(edn.ends_with("\r\n"));
  EXPECT_EQ(edn.find("PROGROM"), std::string::npos);
  EXPECT_TRUE(edn.starts_with("(edif demo\r\n"));
  EXPECT_NE(edn.find("INIT_00 (string \"00000000000000000000000000000000000000008080F0109501603C40010000\")"),
            std::string::npos);
  EXPECT_NE(edn.find("INIT_0F (string \"" + std::string(64, '0') + "\")"), std::string::npos);
}

}  // namespace
}  // namespace nuvrasm
