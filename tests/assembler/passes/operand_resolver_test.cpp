#include "assembler/passes/operand_resolver.h"

#include <gtest/gtest.h>

#include "tests/assembler/assembler_test_support.h"
#include "tests/assembler/row_text.h"

namespace nuvrasm {
namespace {

using nuvrasm_test::lines;
using nuvrasm_test::repeated;
using nuvrasm_test::runPass;

struct OperandCase {
  std::string line;      // the last row of the source
  std::string listing;   // its pass 3 listing line
  std::string operand2;  // after pass 3
  std::string kind;
};

std::ostream& operator<<(std::ostream& out, const OperandCase& c) {
  return out << testing::PrintToString(std::string(c.line));
}

class Operands : public testing::TestWithParam<OperandCase> {};

// Declarations the cases may use: a constant, a label C5 that looks like a constant, a row label.
const std::string kDeclarations = "CONSTANT max, 7f\nC5: RETURN\nlater: RETURN\n";

TEST_P(Operands, AreClassifiedAndNormalised) {
  const OperandCase& c = GetParam();
  const auto run = runPass(3, kDeclarations + c.line + "\n");
  EXPECT_FALSE(run.sourceError);
  EXPECT_EQ(run.console, lines({"CONSTANT max,7F", "C5: RETURN ", "later: RETURN ", c.listing}));
  const SourceLine& row = run.assembly->lines.row(4);
  EXPECT_EQ(row.operand2, c.operand2);
  EXPECT_EQ(row.operand2Kind, nuvrasm_test::operandKindNamed(c.kind));
}

INSTANTIATE_TEST_SUITE_P(
    OperandResolver, Operands,
    testing::Values(
        OperandCase{"start: LOAD s0, 05 ; init", "start: LOAD s0,05 ; init", "05", "k"},
        OperandCase{"LOAD s0, 0a", "LOAD s0,0A", "0A", "k"}, OperandCase{"LOAD s0, C5", "LOAD s0,C5", "C5", "k"},
        OperandCase{"LOAD s0, s1", "LOAD s0,s1", "s1", "sY"}, OperandCase{"load s0, S1", "LOAD s0,s1", "s1", "sY"},
        OperandCase{"AND s0, max", "AND s0,max", "max", "label"},
        OperandCase{"SUB s0,\tlater", "SUB s0,later", "later", "label"},
        OperandCase{"JUMP later", "JUMP later", "later", "label"}, OperandCase{"JUMP nz, 3f", "JUMP NZ,3F", "3F", "k"},
        OperandCase{"CALL max", "CALL max", "max", "label"},
        OperandCase{"INPUT s0, (s3)", "INPUT s0,(s3)", "(s3)", "(sY)"},
        OperandCase{"OUTPUT s0, (Sa)", "OUTPUT s0,(sA)", "(sA)", "(sY)"},
        OperandCase{"OUTPUT s0, max", "OUTPUT s0,max", "max", "label"},
        OperandCase{"INPUT s0, 10", "INPUT s0,10", "10", "k"},
        OperandCase{"PRELOAD s0, 12", "PRELOAD s0,12", "12", "k"},
        OperandCase{"PRELOAD s0, s1", "PRELOAD s0,s1", "s1", "sY"}, OperandCase{"RETURN", "RETURN ", "", ""},
        OperandCase{"SR0 s1", "SR0 s1", "", ""}, OperandCase{"ENABLE interrupt", "ENABLE INTERRUPT", "", ""},
        OperandCase{"ADDRESS 40", "ADDRESS 40", "", ""}));

TEST(OperandResolver, BuildsTheConstantTableInSourceOrder) {
  const auto run = runPass(3, "CONSTANT  max , 7f\nCONSTANT min,\t0a\nCONSTANT Max, FF\nRETURN\n");
  EXPECT_FALSE(run.sourceError);
  EXPECT_EQ(run.console, lines({"CONSTANT max,7F", "CONSTANT min,0A", "CONSTANT Max,FF", "RETURN "}));
  const ConstantTable& constants = run.assembly->constants;
  ASSERT_EQ(constants.entries(), 3u);
  EXPECT_EQ(constants.entry(1).label, "max");
  EXPECT_EQ(constants.entry(1).value, "7F");
  EXPECT_EQ(constants.entry(2).label, "min");
  EXPECT_EQ(constants.entry(2).value, "0A");
  EXPECT_EQ(constants.entry(3).label, "Max");
}

TEST(OperandResolver, RowOneIsListedWithoutRows) {
  const auto run = runPass(3, "\n");
  EXPECT_FALSE(run.sourceError);
  EXPECT_EQ(run.console, lines({"  ;"}));
}

TEST(OperandResolver, NinetyNineConstantsAreAccepted) {
  std::string source;
  std::string listing;
  for (int i = 0; i < 99; ++i) {
    source += "CONSTANT c" + std::to_string(i) + ", 01\n";
    listing += "CONSTANT c" + std::to_string(i) + ",01\n";
  }
  const auto run = runPass(3, source);
  EXPECT_FALSE(run.sourceError);
  EXPECT_EQ(run.console, listing);
  EXPECT_EQ(run.assembly->constants.entries(), 99u);
}

using ErrorCase = nuvrasm_test::SourceCase;

class Pass3Errors : public testing::TestWithParam<ErrorCase> {};

TEST_P(Pass3Errors, PrintTheirBlocksThenTheRowAndStop) {
  const auto run = runPass(3, GetParam().source);
  EXPECT_TRUE(run.sourceError);
  EXPECT_EQ(run.console, GetParam().expected);
}

const char* const kClosing = "Please correct and try again.";

std::string c1(const std::string& label) {
  return lines({"", "ERROR - CONSTANT directive label: " + label,
                "        contains illegal characters. Valid caharcters are ",
                "        'a' to 'z', 'A' to 'Z', '0' to '9', and underscore.",
                "        Labels are case sensitive and must not contain spaces.", kClosing});
}
std::string c2(const std::string& label) {
  return lines({"", "ERROR - CONSTANT directive label: " + label,
                "        has been used previously in a CONSTANT directive.",
                "        Each CONSTANT directive must be unique.", kClosing});
}
std::string c3(const std::string& label) {
  return lines({"", "ERROR - CONSTANT directive label: " + label,
                "        has been used previously as a program line label.", kClosing});
}
const std::string kC5 =
    lines({"", "ERROR - CONSTANT directive value must be specified", "        in hex (range 00 to FF).", kClosing});
std::string c6(const std::string& value) {
  return lines({"", "ERROR - CONSTANT directive value " + value, "        is not a 2 digit hex number.", kClosing});
}
const std::string kC7 =
    lines({"", "ERROR - CONSTANT directive label not specified", "        Format: CONSTANT <label>,<value>", kClosing});
std::string p1(const std::string& keyword) {
  return lines({"ERROR - " + keyword + " port incorectly defined.",
                "        Indirect register access must specify a resiter 'sY'.", kClosing});
}
std::string p2(const std::string& keyword) {
  return lines({"ERROR - " + keyword + " port incorectly defined.",
                "        Indirect register specified must be in hex range 0 to F.", kClosing});
}
std::string o1(const std::string& operand) {
  return lines({"", "ERROR - Operand is not a valid label: " + operand,
                "        It contains illegal characters. Valid caharcters are ",
                "        'a' to 'z', 'A' to 'Z', '0' to '9', and underscore.",
                "        Labels are case sensitive and must not contain spaces.",
                "        Alternatively check that operand is supposed to be a label!", kClosing});
}
std::string o2(const std::string& operand) {
  return lines({"", "ERROR - Label '" + operand + "' used in Operand has not been declared.",
                "        Check label characters (labels are case sensitive).",
                "        CONSTANT directives must occur before label is used.", kClosing});
}
std::string k1(const std::string& keyword) {
  return lines({"", "ERROR - " + keyword + " instruction does not correctly specify an address.",
                "        Address must be specified as a 2 digit hexadecimal value",
                "        or as a label used within the program definition.", kClosing});
}
std::string k2(const std::string& keyword) {
  return lines({"", "ERROR - " + keyword + " instruction does not correctly specify second operand.",
                "        Second operand must either be a register defined as 'sY' or",
                "        a constant value. The constant may be defined as a 2 digit",
                "        hexadecimal value or as a label used within the program definition.", kClosing});
}
std::string k3(const std::string& keyword) {
  return lines({"", "ERROR - " + keyword + " instruction does not correctly specify a port.",
                "        Port must either be an indirect register defined as '(sY)' or",
                "        a port address. The port address may be defined as a 2 digit",
                "        hexadecimal value or as a label used within the program definition.", kClosing});
}
std::string rowLine(const std::string& listing) { return lines({"", listing}); }

INSTANTIATE_TEST_SUITE_P(
    OperandResolver, Pass3Errors,
    testing::Values(
        ErrorCase{"C1", "RETURN\nCONSTANT my-x, 01\nRETURN\n",
                  lines({"RETURN "}) + c1("my-x") + rowLine("CONSTANT my-x,01")},
        ErrorCase{"C2ThenC6", "CONSTANT x, 01\nCONSTANT x, 5\n",
                  lines({"CONSTANT x,01"}) + c2("x") + c6("5") + rowLine("CONSTANT x, 5")},
        ErrorCase{"C2KeepsTheValueNormalised", "CONSTANT x, 01\nCONSTANT x, 0a\n",
                  lines({"CONSTANT x,01"}) + c2("x") + rowLine("CONSTANT x,0A")},
        ErrorCase{"C3OwnRowLabel", "loop: CONSTANT loop, 01\n", c3("loop") + rowLine("loop: CONSTANT loop,01")},
        ErrorCase{"C3LaterRowLabel", "CONSTANT later , 1\nlater: RETURN\n",
                  c3("later") + c6("1") + rowLine("CONSTANT later, 1")},
        ErrorCase{"C1ThenC5", "CONSTANT a b, 5G\n", c1("a b") + kC5 + rowLine("CONSTANT a b, 5G")},
        ErrorCase{"C5", "CONSTANT x, 5g\n", kC5 + rowLine("CONSTANT x, 5g")},
        ErrorCase{"C6Long", "CONSTANT x, 100\n", c6("100") + rowLine("CONSTANT x, 100")},
        ErrorCase{"C6Empty", "CONSTANT x,\n", c6("") + rowLine("CONSTANT x")},
        ErrorCase{"C7SkipsTheValue", "CONSTANT  , 0a\n", kC7 + rowLine("CONSTANT  0a")},
        ErrorCase{"P1", "INPUT s0, (X5)\n", p1("INPUT") + o1("(X5)") + o2("(X5)") + rowLine("INPUT s0,(X5)")},
        ErrorCase{"P2", "RETURN\noutput s0, (sg)\n",
                  lines({"RETURN "}) + p2("OUTPUT") + o1("(sg)") + o2("(sg)") + rowLine("OUTPUT s0,(sg)")},
        ErrorCase{"O1", "LOAD s0, my-label\n", o1("my-label") + o2("my-label") + rowLine("LOAD s0,my-label")},
        ErrorCase{"O1IndirectOutsidePorts", "LOAD s0, (s3)\n", o1("(s3)") + o2("(s3)") + rowLine("LOAD s0,(s3)")},
        ErrorCase{"O2ConstantAfterUse", "LOAD s0, max\nCONSTANT max, 7F\n", o2("max") + rowLine("LOAD s0,max")},
        ErrorCase{"O2CaseMatters", "Loop: RETURN\nJUMP loop\n",
                  lines({"Loop: RETURN "}) + o2("loop") + rowLine("JUMP loop")},
        ErrorCase{"O2Preload", "PRELOAD s1, nothing\n", o2("nothing") + rowLine("PRELOAD s1,nothing")},
        ErrorCase{"K1Register", "JUMP s1\n", k1("JUMP") + rowLine("JUMP s1")},
        ErrorCase{"K1Empty", "JUMP NZ,\n", k1("JUMP") + rowLine("JUMP NZ")},
        ErrorCase{"K1Call", "CALL sA\n", k1("CALL") + rowLine("CALL sA")},
        ErrorCase{"K2Empty", "ADDCY s0,\n", k2("ADDCY") + rowLine("ADDCY s0")},
        ErrorCase{"K3Register", "INPUT s0, s3\n", k3("INPUT") + rowLine("INPUT s0,s3")},
        ErrorCase{"K3Empty", "OUTPUT s0,\n", k3("OUTPUT") + rowLine("OUTPUT s0")}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST(OperandResolver, TheHundredthConstantIsC4) {
  std::string source;
  std::string listing;
  for (int i = 1; i <= 100; ++i) {
    source += "CONSTANT k" + std::to_string(i) + ", 2a\n";
    listing += "CONSTANT k" + std::to_string(i) + ",2A\n";
  }
  const auto run = runPass(3, source + "RETURN\n");
  EXPECT_TRUE(run.sourceError);
  const std::size_t lastListing = listing.rfind("CONSTANT k100");
  EXPECT_EQ(run.console, listing.substr(0, lastListing) +
                             lines({"", "ERROR - Too many CONSTANT directives", "        Limit is 99. ", kClosing}) +
                             rowLine("CONSTANT k100,2A"));
}

const std::string kO3Tail = "        Labels after address FF cannot be used as operands.";

std::string o3(const std::string& label) {
  return lines({"", "ERROR - Label '" + label + "' used in Operand has no program address.", kO3Tail, kClosing});
}

TEST(OperandResolver, LabelWhoseLastRowHasNoAddressIsO3) {
  // The using row and 255 more instructions fill the addresses 00 to FF; "far" lies beyond.
  const std::string beyond = repeated("RETURN", 255) + "far:\n";
  const std::pair<const char*, const char*> uses[] = {{"JUMP far", "JUMP far"},
                                                      {"CALL NC, far", "CALL NC,far"},
                                                      {"load s0, far", "LOAD s0,far"},
                                                      {"OUTPUT s1, far", "OUTPUT s1,far"}};
  for (const auto& [use, listing] : uses) {
    const auto run = runPass(3, std::string(use) + "\n" + beyond);
    EXPECT_TRUE(run.sourceError) << use;
    EXPECT_EQ(run.console, o3("far") + rowLine(listing)) << use;
  }
}

TEST(OperandResolver, O3LooksOnlyAtTheLastRowCarryingTheLabel) {
  // The last "far" lies beyond FF although an earlier one has an address.
  auto run = runPass(3, "far: RETURN\nJUMP far\n" + repeated("RETURN", 254) + "far:\n");
  EXPECT_TRUE(run.sourceError);
  EXPECT_EQ(run.console, lines({"far: RETURN "}) + o3("far") + rowLine("JUMP far"));
  // PRELOAD is no instruction, so its operand needs no program address.
  run = runPass(3, "PRELOAD s0, far\n" + repeated("RETURN", 256) + "far:\n");
  EXPECT_FALSE(run.sourceError);
  EXPECT_EQ(run.assembly->lines.row(1).operand2Kind, OperandKind::Label);
}

}  // namespace
}  // namespace nuvrasm
