/*
 * Builds the exact text of whole console messages as strings, so that a test can compare or search
 * output byte for byte. Nearly every message passes through one joining helper that supplies the
 * line feeds, and a second helper pads error numbers with blanks. The messages are split into two
 * namespaces, one per program, because both have a banner, a completion and failure texts under
 * the same names but with different wording and blank lines. Larger texts are made by appending
 * smaller ones, which works because each joined piece already ends with a line feed. Nothing here
 * keeps state; each call returns a new string.
 */
#pragma once
// The console texts the failure tests expect, written out line by line from the documented
// wording (every blank counted), independently of the programs' own message tables.

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace nuvra_test {

// Console lines joined, each ended by a line feed (the console's line end).
inline std::string lines(std::initializer_list<std::string_view> all) {
  // The views may point into temporary strings built in the caller's argument list. Those live
  // until the call's full expression ends, and the text is copied here, so the result does not
  // depend on them.
  std::string text;
  for (auto line : all) {
    text.append(line);
    // The last line gets its line feed too, so an empty entry stands for a blank line: {"a", ""}
    // gives "a\n\n". An empty list gives an empty string.
    text.push_back('\n');
  }
  return text;
}

// A number as the console prints it: a blank, the digits, a blank.
inline std::string number(int value) {
  std::string text(1, ' ');
  text += std::to_string(value);
  text += ' ';
  return text;
}

inline constexpr std::string_view kContact = "email: nuvra-support@example.org";

namespace asm_text {

inline std::string banner() { return lines({"NUVRASM - Assembler for the NUVRA processor - version 1.00", ""}); }
inline std::string pass1() { return lines({"PASS 1 - Reading NVX file with basic format checking", ""}); }
inline std::string pass2() {
  return lines({"PASS 2 - Computing program addresses and building Label cross reference", ""});
}
// One blank line comes before the text here, while the debugger's completion has two.
inline std::string completion() { return lines({"", "NUVRASM complete.", ""}); }

inline std::string unexpected(int code) {
  // The text before the number already ends in a blank and number() adds its own, so code 5 gives
  // "err number =  5 " with two blanks before the digit and one after it.
  return lines({"err number = " + number(code), "I did not expect this to happen!",
                "Please could you send your program file and version details to :-", "", "    Tobrin",
                "    Zentrik Ltd", "", "    " + std::string(kContact)});
}

inline std::string outOfMemory() {
  // The blank after "sending it to:-" belongs to the expected line and is easy to lose when
  // editing.
  return lines({"", "EXECUTE FAILURE - NUVRASM Out of memory.",
                "                  This is unlikely to reflect the memory capacity",
                "                  of your machine, but more likely the limits of",
                "                  this simple program.",
                "                  Please try to reduce the size of your NVX file",
                "                  by using shorter comments and labels.",
                "                  Your NVX file would be a useful test case,",
                "                  so please consider sending it to:- ", "", "                        Tobrin",
                "                        Zentrik Ltd", "", "                        " + std::string(kContact), ""});
}

}  // namespace asm_text

namespace dbg_text {

inline std::string banner() { return lines({"NUVRADBG - Debugger for the NUVRA processor - version 1.00", ""}); }
inline std::string reading() { return lines({"Reading COE file", ""}); }
inline std::string read() { return lines({"COE file read.", "", ""}); }

inline std::string help() {
  const std::string rule(73, '-');
  // The same 73-dash rule opens and closes the help, and one blank line follows it.
  return lines({rule, "NUVRA Debugger Key Controls....", "", "'S' - Single step to next instruction",
                "      (also use to return to single step execution)",
                "'P' - Exectute continuously until next input or output port instruction",
                "      (Each progress 'dot' displayed for 1000 instructions executed).", "'I' - Force an interrupt",
                "      (interrupt will only be possible when INTERRUPT_ENABLED active).",
                "'H' - This help information.", "'X' - Exit from debugger.", rule, ""});
}

// Everything a successful start prints before the first step.
inline std::string started() { return banner() + reading() + read() + help(); }

inline std::string completion() { return lines({"", "", "NUVRADBG complete.", ""}); }

inline std::string unexpected(int code) {
  return lines({"err number = " + number(code), "I did not expect this to happen!",
                "Please could you send your COE file and version details to :-", "", "    Tobrin", "    Zentrik Ltd",
                "", "    " + std::string(kContact)});
}

inline std::string outOfLimits() {
  return lines({"", "EXECUTE FAILURE - NUVRADBG Operation out of limits.",
                "                  You have encountered an unexpected problem and",
                "                  your COE file would be an interesting test case.", "",
                "                  please send your COE file, encountered problem,",
                "                     and your associated NVX file to:-", "", "                        Tobrin",
                "                        Zentrik Ltd", "", "                        " + std::string(kContact), ""});
}

inline std::string outOfMemory() {
  // Close to the assembler's text but not the same: a blank line follows "this simple program."
  // and the advice about shorter comments and labels is absent, so the two can't share one string.
  return lines({"", "EXECUTE FAILURE - NUVRADBG Out of memory.",
                "                  This is unlikely to reflect the memory capacity",
                "                  of your machine, but more likely the limits of",
                "                  this simple program.", "",
                "                  Your COE file would be a useful test case,",
                "                  so please consider sending it to:- ", "", "                        Tobrin",
                "                        Zentrik Ltd", "", "                        " + std::string(kContact), ""});
}

// The step display; registers given as sixteen two-character texts.
inline std::string step(std::string_view address, std::string_view word, std::string_view text,
                        const std::array<std::string, 16>& registers, char carry = '0', char zero = '0',
                        char interruptEnabled = '0') {
  // Formats eight registers from `first`, which must be no more than 8, since r indexes both the
  // sixteen digits and the sixteen registers. row(8) runs from s8 to sF; r = 10 with the value
  // "00" gives "sA=00".
  auto row = [&](int first) {
    std::string line;
    for (int r = first; r < first + 8; ++r) {
      // Two blanks go between registers only, so a row has no trailing blanks.
      if (r != first) line += "  ";
      line += 's';
      line += "0123456789ABCDEF"[r];
      line += '=';
      line += registers[static_cast<std::size_t>(r)];
    }
    return line;
  };
  // The flags are inserted as characters, so a caller passes '1', not the number 1.
  return lines(
      {"", "",
       "ADDRESS = " + std::string(address) + "    INSTRUCTION = " + std::string(word) + "    " + std::string(text), "",
       row(0), row(8), "",
       std::string("CARRY = ") + carry + "  ZERO = " + zero + "  INTERRUPT_ENABLED = " + interruptEnabled});
}

inline std::array<std::string, 16> registersAll(std::string value) {
  std::array<std::string, 16> registers;
  registers.fill(value);
  return registers;
}

// The lines an INPUT writes before it asks, and the prompt itself (left open).
inline std::string portInputHeader(std::string_view address, std::string_view word, std::string_view text,
                                   std::string_view port) {
  // Opens with the same lines as step() but has no registers or flags. The final empty entry
  // leaves a blank line, so a prompt appended to this starts on a line of its own.
  return lines(
      {"", "",
       "ADDRESS = " + std::string(address) + "    INSTRUCTION = " + std::string(word) + "    " + std::string(text), "",
       "** PORT OPERATION **     PORT_ID=" + std::string(port), ""});
}
// Ends in a blank with no line feed, so it stays outside lines().
inline constexpr std::string_view kPortPrompt = "Enter a 2 digit hex value for INPUT ? ";

}  // namespace dbg_text

}  // namespace nuvra_test
