// The port dialogue on its own: the OUTPUT line, and each typed reply at the INPUT prompt
// accepted, complained about or refused, as the console shows them.

#include "debugger/session/port_dialogue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace nuvradbg {
namespace {

const std::string kPrompt = "Enter a 2 digit hex value for INPUT ? ";

TEST(PortDialogue, AnOutputIsTwoEmptyLinesAndThePortLine) {
  nuvra::PortOperation output;
  output.kind = nuvra::PortOperation::Kind::Output;
  output.port = {'4', 'F'};
  output.value = {'1', '2'};
  std::string console;
  writeOutputLine(output, console);
  EXPECT_EQ(console, "\n\n** PORT OPERATION **     PORT_ID=4F   OUTPUT=12\n");
}

TEST(PortDialogue, RepliesAreAcceptedUpperCasedOrAnsweredWithTheirComplaintAndThePrompt) {
  struct Case {
    const char* typed;
    std::optional<nuvra::ByteText> value;
    std::string console;
  };
  const std::string wrongLength = "\nIncorrect input - enter 2 characters\n\n" + kPrompt;
  const std::string notHex = "\nIncorrect input - enter valid hexidecimal value\n\n" + kPrompt;
  const std::string redo = "Redo from start\n" + kPrompt;
  for (const Case& c :
       {Case{"7f", nuvra::ByteText{'7', 'F'}, ""}, Case{"  A0\t", nuvra::ByteText{'A', '0'}, ""},
        Case{"\"0b\"", nuvra::ByteText{'0', 'B'}, ""}, Case{"7", std::nullopt, wrongLength},
        Case{"", std::nullopt, wrongLength}, Case{"123", std::nullopt, wrongLength}, Case{"zz", std::nullopt, notHex},
        Case{"1,2", std::nullopt, redo}, Case{"\"12\"x", std::nullopt, redo}}) {
    std::string console;
    EXPECT_EQ(takeReply(c.typed, console), c.value) << c.typed;
    EXPECT_EQ(console, c.console) << c.typed;
  }
}

TEST(PortDialogue, TheEndOfTheInputAtThePromptIsUnexpected62) {
  const FatalError failure = inputEndedAtPrompt();
  EXPECT_EQ(failure.kind(), FailureKind::Unexpected);
  EXPECT_EQ(failure.code(), 62);
}

}  // namespace
}  // namespace nuvradbg
