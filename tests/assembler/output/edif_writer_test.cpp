#include "assembler/output/edif_writer.h"

#include <gtest/gtest.h>

#include "tests/assembler/back_end_support.h"
#include "tests/support/assembler/planted_failure_platform.h"

namespace nuvrasm {
namespace {

using nuvrasm_test::demoAssembly;
using nuvrasm_test::fatalErrorOf;
using nuvrasm_test::makeAssembly;

const std::string kZeros(64, '0');
const std::string kDemoInit00 = "00000000000000000000000000000000000000008080F0109501603C40010000";

// The worked example with its words filled as pass 5 leaves them.
std::unique_ptr<Assembly> encodedDemo() {
  auto assembly = demoAssembly();
  const char* words[] = {"", "", "0000", "4001", "603C", "9501", "F010", "8080"};
  for (std::size_t i = 1; i <= 8; ++i) assembly->lines.row(i).code = words[i - 1];
  return assembly;
}

std::string copyTemplate(Assembly& assembly, const std::string& templateText) {
  PlantedFailurePlatform platform;
  platform.files["nuvrasm.dat"] = templateText;
  writeEdif(assembly, programMemory(assembly.lines), platform);
  EXPECT_EQ(platform.console, "");
  return platform.files.at(assembly.baseName + ".edn");
}

TEST(EdifWriter, InitStringsHoldTheHighestAddressLeftmost) {
  auto assembly = encodedDemo();
  const InitStrings strings = initStrings(programMemory(assembly->lines));
  EXPECT_EQ(strings[0], kDemoInit00);
  for (std::size_t b = 1; b < 16; ++b) EXPECT_EQ(strings[b], kZeros) << b;

  auto last = makeAssembly({{"FF", "", "RETURN", "", "", "", ""}});
  last->lines.row(1).code = "8080";
  EXPECT_EQ(initStrings(programMemory(last->lines))[15], "8080" + std::string(60, '0'));
}

TEST(EdifWriter, CopiesLinesReplacingTheFirstNameMarkerAndTheInitValues) {
  auto assembly = encodedDemo();
  const std::string edn = copyTemplate(*assembly,
                                       "(edif PROGROM\n"
                                       "(cell PROGROM_ROM PROGROM)\n"
                                       "  (property INIT_03 (string \"old\")) ; \"kept\"\n"
                                       "(property INIT_00 (string \"\"))\n"
                                       "\n"
                                       "end\n");
  EXPECT_EQ(edn,
            "(edif demo\r\n"
            "(cell demo_ROM PROGROM)\r\n"
            "  (property INIT_03 (string \"" +
                kZeros +
                "\")) ; \"kept\"\r\n"
                "(property INIT_00 (string \"" +
                kDemoInit00 +
                "\"))\r\n"
                "\r\n"
                "end\r\n");
}

TEST(EdifWriter, CarriageReturnAndLineFeedEachEndALine) {
  auto assembly = encodedDemo();
  EXPECT_EQ(copyTemplate(*assembly, "a\r\nb\r\n"), "a\r\n\r\nb\r\n\r\n");
  EXPECT_EQ(copyTemplate(*assembly, "a\rb\r"), "a\r\nb\r\n");
  EXPECT_EQ(copyTemplate(*assembly, "a\nb\n"), "a\r\nb\r\n");
}

TEST(EdifWriter, Byte1AEndsTheTemplate) {
  auto assembly = encodedDemo();
  EXPECT_EQ(copyTemplate(*assembly,
                         "a\nb\n\x1A"
                         "c\n"),
            "a\r\nb\r\n");
  EXPECT_EQ(copyTemplate(*assembly, "\n\x1A"), "\r\n");
}

TEST(EdifWriter, ALastLineWithoutLineEndIsAReadPastTheEnd) {
  const std::string templates[] = {"a\nlast", "a\nhalf\x1A line\n", ""};
  for (const std::string& text : templates) {
    auto assembly = encodedDemo();
    PlantedFailurePlatform platform;
    platform.files["nuvrasm.dat"] = text;
    const FatalError error = fatalErrorOf([&] { writeEdif(*assembly, programMemory(assembly->lines), platform); });
    EXPECT_EQ(error.kind(), FailureKind::Unexpected) << text;
    EXPECT_EQ(error.code(), 62) << text;
    // The .edn is replaced only when complete: none is left.
    EXPECT_FALSE(platform.files.contains("demo.edn")) << text;
  }
}

TEST(EdifWriter, UnsupportedInitMarkersAreCopiedUnchangedWithTheirNameReplaced) {
  auto assembly = encodedDemo();
  const std::string unchanged[] = {
      "PROGROM INIT_0a \"\"",          // lower-case digit
      "PROGROM INIT_0G \"\"",          // not a hex digit
      "PROGROM INIT_0",                // nothing after the marker
      "PROGROM INIT_01 no quotes",     // no quote
      "PROGROM INIT_01 one \" quote",  // one quote only
      "PROGROM \"\" INIT_01",          // the quotes stand before the marker
  };
  for (const std::string& line : unchanged) {
    std::string expected = line;
    expected.replace(0, 7, "demo");
    EXPECT_EQ(copyTemplate(*assembly, line + "\n"), expected + "\r\n") << line;
  }
  // Only the first marker of a line counts; the quotes must follow the selecting digit.
  EXPECT_EQ(copyTemplate(*assembly, "INIT_00\"x\" INIT_01 \"y\"\n"),
            "INIT_00\"" + kDemoInit00 + "\" INIT_01 \"y\"\r\n");
}

TEST(EdifWriter, MissingTemplateIsReportedAsTemplateDataAndCreatesNoEdn) {
  auto assembly = encodedDemo();
  PlantedFailurePlatform platform;
  const FatalError error = fatalErrorOf([&] { writeEdif(*assembly, programMemory(assembly->lines), platform); });
  EXPECT_EQ(error.kind(), FailureKind::FileNotFound);
  EXPECT_EQ(error.input(), nuvra::InputKind::Data);
  EXPECT_FALSE(platform.files.contains("demo.edn"));

  // A template that cannot be opened (a directory, say) also fails before the .edn exists.
  platform.openFailures["nuvrasm.dat"] = 75;
  EXPECT_EQ(fatalErrorOf([&] { writeEdif(*assembly, programMemory(assembly->lines), platform); }).code(), 75);
  EXPECT_FALSE(platform.files.contains("demo.edn"));
}

TEST(EdifWriter, OutputFailuresAreThrownWithTheirCode) {
  for (auto plant : {&PlantedFailurePlatform::createFailures, &PlantedFailurePlatform::writeFailures,
                     &PlantedFailurePlatform::closeFailures}) {
    auto assembly = encodedDemo();
    PlantedFailurePlatform platform;
    platform.files["nuvrasm.dat"] = "PROGROM\n";
    (platform.*plant)["demo.edn"] = 61;
    const FatalError error = fatalErrorOf([&] { writeEdif(*assembly, programMemory(assembly->lines), platform); });
    EXPECT_EQ(error.kind(), FailureKind::Unexpected);
    EXPECT_EQ(error.code(), 61);
  }
}

TEST(EdifWriter, ATemplateLineBeyondTheTextBoundIsOutOfMemory) {
  auto assembly = encodedDemo();
  const std::size_t bound = 1'048'576;
  EXPECT_EQ(copyTemplate(*assembly, std::string(bound, 'x') + "\n").size(), bound + 2);
  PlantedFailurePlatform platform;
  platform.files["nuvrasm.dat"] = std::string(bound + 1, 'x') + "\n";
  const FatalError error = fatalErrorOf([&] { writeEdif(*assembly, programMemory(assembly->lines), platform); });
  EXPECT_EQ(error.kind(), FailureKind::OutOfMemory);
  EXPECT_EQ(error.code(), 14);
}

}  // namespace
}  // namespace nuvrasm
