#pragma once
// Expected console texts of the debugger, written out independently of the program's own
// code, line by line as the debugger's documentation describes them.

#include <array>
#include <string>

namespace nuvra_test::dbg {

inline std::string lines(std::initializer_list<std::string> text) {
  std::string all;
  for (const std::string& line : text) all += line + "\n";
  return all;
}

inline const std::string kBanner = lines({"NUVRADBG - Debugger for the NUVRA processor - version 1.00", ""});

inline std::string helpBlock() {
  const std::string rule(73, '-');
  return lines({rule, "NUVRA Debugger Key Controls....", "", "'S' - Single step to next instruction",
                "      (also use to return to single step execution)",
                "'P' - Exectute continuously until next input or output port instruction",
                "      (Each progress 'dot' displayed for 1000 instructions executed).", "'I' - Force an interrupt",
                "      (interrupt will only be possible when INTERRUPT_ENABLED active).",
                "'H' - This help information.", "'X' - Exit from debugger.", rule, ""});
}

inline const std::string kLoaded = lines({"Reading COE file", "", "COE file read.", "", ""});
inline const std::string kComplete = lines({"", "", "NUVRADBG complete.", ""});
inline const std::string kContinuous = lines({"", "*** Continuous Execution Mode ****", ""});
inline const std::string kHelpKey = "\n\n" + helpBlock();
inline const std::string kCounterWarning =
    lines({"", "***** WARNING *****", "The program address counter has rolled over", ""});
inline const std::string kStackFullWarning =
    lines({"", "***** WARNING *****", "Stack has become full and has rolled over", ""});
inline const std::string kStackUnderWarning = lines({"", "***** WARNING *****", "Stack has rolled under", ""});

struct Shown {
  std::string address = "00";
  std::string word;
  std::string text;  // the instruction text, empty before any instruction ran
  std::array<std::string, 16> registers = {"00", "00", "00", "00", "00", "00", "00", "00",
                                           "00", "00", "00", "00", "00", "00", "00", "00"};
  std::string carry = "0", zero = "0", interruptEnabled = "0";
};

inline std::string stepDisplay(const Shown& s) {
  const auto& r = s.registers;
  return lines({"", "", "ADDRESS = " + s.address + "    INSTRUCTION = " + s.word + "    " + s.text, "",
                "s0=" + r[0] + "  s1=" + r[1] + "  s2=" + r[2] + "  s3=" + r[3] + "  s4=" + r[4] + "  s5=" + r[5] +
                    "  s6=" + r[6] + "  s7=" + r[7],
                "s8=" + r[8] + "  s9=" + r[9] + "  sA=" + r[10] + "  sB=" + r[11] + "  sC=" + r[12] + "  sD=" + r[13] +
                    "  sE=" + r[14] + "  sF=" + r[15],
                "", "CARRY = " + s.carry + "  ZERO = " + s.zero + "  INTERRUPT_ENABLED = " + s.interruptEnabled});
}

// A step at `address` whose word no instruction group claims, before any instruction ran.
inline std::string unclaimedStep(const std::string& address, const std::string& word) {
  Shown shown;
  shown.address = address;
  shown.word = word;
  return stepDisplay(shown);
}

// A .coe file as the assembler writes it: six header lines, sixteen vector lines, CR LF ends.
inline std::string coeFile(const std::array<std::string, 256>& words, const std::string& name = "demo") {
  std::string file = "Component_Name=" + name + ";\r\nData_width=16;\r\nDepth=256;\r\nRadix=16;\r\n";
  file += "Default_Data=0000;\r\nMemory_Initialization_Vector=\r\n";
  for (int i = 0; i < 256; ++i) {
    file += words[i];
    file += i == 255 ? ";\r\n" : (i % 16 == 15 ? ", \r\n" : ", ");
  }
  return file;
}

inline std::array<std::string, 256> allWords(const std::string& word) {
  std::array<std::string, 256> words;
  words.fill(word);
  return words;
}

}  // namespace nuvra_test::dbg
