// libFuzzer target: the whole assembler, all seven passes, on arbitrary source bytes and an
// arbitrary template, in memory through PlantedFailurePlatform.
//
// Input layout: the source bytes, the separator, the template bytes. Without a separator the
// whole input is the source and there is no template (pass 7 then reports it missing).
//
// The assembler is one straight run over a bounded input, so every run ends; the checks below
// are what a user may rely on after any run.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/app/driver.h"
#include "assembler/app/failure_reporter.h"
#include "assembler/passes/assembly.h"
#include "assembler/platform/fatal_error.h"
#include "common/failure/exit_status.h"
#include "common/text/hex_digits.h"
#include "processor/instruction_set.h"
#include "tests/support/assembler/planted_failure_platform.h"

namespace {

constexpr std::string_view kSeparator = "\n%%nuvrasm.dat%%\n";
const std::vector<std::string> kOutputs = {"format.nvx", "prog.log", "prog.coe", "prog.hex", "prog.edn"};

[[noreturn]] void broken(const char* invariant, const std::string& console) {
  const std::size_t tail = console.size() > 2000 ? console.size() - 2000 : 0;
  std::fprintf(stderr, "Invariant broken: %s\n--- console (last 2000 bytes) ---\n%s\n---\n", invariant,
               console.c_str() + tail);
  std::abort();
}

bool hasFailureBlock(const std::string& console) {
  for (std::string_view start : {"\nERROR - ", "\nEXECUTE FAILURE - ", "\nerr number = ", "\nFILE ERROR - "})
    if (console.find(start) != std::string::npos) return true;
  return false;
}

// The lines of a file whose every line ends in CR LF; false when it does not.
bool splitLines(const std::string& text, std::vector<std::string_view>& lines) {
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.emplace_back(text.data() + start, end - start);
  return start == text.size();
}

// The .coe file that the debugger will load (six header lines, sixteen vector lines of sixteen
// four-digit words) and the .hex records (sixteen of sixteen words, low byte first, with their
// checksums, then the end record) hold the same 256 words.
bool romImagesAgree(const std::string& coe, const std::string& hex) {
  std::vector<std::string_view> coeLines, hexLines;
  if (!splitLines(coe, coeLines) || !splitLines(hex, hexLines)) return false;
  if (coeLines.size() != 22 || hexLines.size() != 17 || hexLines[16] != ":00000001FF") return false;
  for (std::size_t n = 0; n < 16; ++n) {
    const std::string_view vector = coeLines[6 + n];
    const std::string_view record = hexLines[n];
    if (vector.size() != (n == 15 ? 95u : 96u) || record.size() != 75) return false;
    for (char c : record.substr(1))
      if (!nuvra::isHexDigit(c)) return false;
    if (record.substr(0, 9) != ":1000" + std::string(1, "0123456789ABCDEF"[n]) + "000") return false;
    int sum = 0;
    for (std::size_t b = 0; b < 37; ++b) sum += nuvra::twoDigitValue(record.substr(1 + 2 * b, 2));
    if (sum % 256 != 0) return false;
    for (std::size_t w = 0; w < 16; ++w) {
      const std::string_view word = vector.substr(6 * w, 4);
      for (char c : word)
        if (!nuvra::isHexDigit(c)) return false;
      const std::string_view bytes = record.substr(9 + 4 * w, 4);
      if (bytes.substr(0, 2) != word.substr(2, 2) || bytes.substr(2, 2) != word.substr(0, 2)) return false;
    }
  }
  return true;
}

// The log shows every row of format.nvx after its address and word, and each word is the one
// the .coe file holds at that address.
bool logAgrees(const std::string& log, const std::string& formatted, const std::string& coe) {
  std::vector<std::string_view> logLines, formattedLines, coeLines;
  if (!splitLines(log, logLines) || !splitLines(formatted, formattedLines) || !splitLines(coe, coeLines)) return false;
  if (formattedLines.size() < 3 || logLines.size() < 6 + formattedLines.size() - 2) return false;
  for (std::size_t row = 0; row + 2 < formattedLines.size(); ++row) {
    const std::string_view line = logLines[6 + row];
    if (line.size() < 12 || line.substr(12) != formattedLines[2 + row]) return false;
    const std::string_view address = line.substr(1, 2), word = line.substr(5, 4);
    if (line[0] != ' ' || line.substr(3, 2) != "  " || line.substr(9, 3) != "   ") return false;
    if (word == "    ") continue;
    if (!nuvra::isHexDigit(address[0]) || !nuvra::isHexDigit(address[1])) return false;
    const int value = nuvra::twoDigitValue(address);
    if (coeLines[6 + static_cast<std::size_t>(value / 16)].substr(6 * static_cast<std::size_t>(value % 16), 4) != word)
      return false;
  }
  return true;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The instruction of a formatted row: without its label and its comment.
std::string_view instructionOf(std::string_view formatted) {
  std::string_view text = trimmed(formatted.substr(0, formatted.find(';')));
  const auto colon = text.find(": ");
  if (colon != std::string_view::npos) text = trimmed(text.substr(colon + 2));
  return text;
}

// The debugger claims every word the assembler writes, as the same instruction: the same
// keyword and first operand (the second may be a label in the source and an address in the
// debugger), or the whole text where there is one operand that is no address.
bool debuggerReadsTheWords(const std::string& log, std::size_t rows, std::string& mismatch) {
  std::vector<std::string_view> lines;
  splitLines(log, lines);
  for (std::size_t i = 6; i < 6 + rows && i < lines.size() && lines[i].size() >= 12; ++i) {
    const std::string_view word = lines[i].substr(5, 4);
    if (word == "    ") continue;
    const std::string_view source = instructionOf(lines[i].substr(12));
    const std::string shown = nuvra::instructionText(nuvra::InstructionWord::from(word));
    const auto comma = source.find(',');
    const std::string_view keyword = source.substr(0, source.find(' '));
    bool same;
    if (comma != std::string_view::npos) {
      same = std::string_view(shown).substr(0, shown.find(',')) == source.substr(0, comma);
    } else if (keyword == "JUMP" || keyword == "CALL") {
      same = std::string_view(shown).substr(0, shown.find(' ')) == keyword && shown.find(',') == std::string::npos;
    } else {
      same = shown == source;
    }
    if (!same) {
      mismatch = std::string(word) + ": source " + std::string(source) + ", debugger " + shown;
      return false;
    }
  }
  return true;
}

// In memory nothing can fail but the input itself: the template may be missing or end inside a
// line (62), the source may be empty (62). Every table limit is a source error block that stops
// the run before a table is full, and no text operation gets an invalid argument.
void checkFailure(const nuvrasm::FatalError& failure, const nuvrasm::PlantedFailurePlatform& platform) {
  using nuvrasm::FailureKind;
  if (failure.kind() == FailureKind::OutOfLimits) broken("no table index goes beyond its capacity", platform.console);
  if (failure.kind() == FailureKind::Unexpected && failure.code() != nuvrasm::code::kReadPastEnd)
    broken("no failure but reading past the end of an input", platform.console);
  if (failure.kind() == FailureKind::FileNotFound && platform.files.contains("nuvrasm.dat"))
    broken("only a missing template is not found", platform.console);
}

void checkRun(int status, bool fatal, const nuvrasm::PlantedFailurePlatform& platform) {
  const std::string& console = platform.console;
  if (!console.starts_with("NUVRASM - Assembler for the NUVRA processor - version 1.00\n\n"
                           "PASS 1 - Reading NVX file with basic format checking\n\n"))
    broken("the console starts with the banner and the pass 1 line", console);
  const bool complete = console.ends_with("\nNUVRASM complete.\n\n");
  if (status == nuvra::exit_status::kSuccess) {
    if (!complete) broken("a complete run ends with the completion lines", console);
    for (const auto& name : kOutputs)
      if (!platform.files.contains(name)) broken("a complete run writes all five files", console);
    if (!romImagesAgree(platform.files.at("prog.coe"), platform.files.at("prog.hex")))
      broken("the .coe and .hex files are well formed and hold the same words", console);
    if (!logAgrees(platform.files.at("prog.log"), platform.files.at("format.nvx"), platform.files.at("prog.coe")))
      broken("the log lists the formatted rows with the words of the .coe file", console);
    const auto formattedRows = static_cast<std::size_t>(std::count(platform.files.at("format.nvx").begin(),
                                                                   platform.files.at("format.nvx").end(), '\n')) -
                               2;
    if (std::string mismatch; !debuggerReadsTheWords(platform.files.at("prog.log"), formattedRows, mismatch))
      broken(("the debugger reads each word as the instruction it was made from; " + mismatch).c_str(), console);
  } else if (status == nuvra::exit_status::kFailure) {
    if (complete) broken("a failed run prints no completion line", console);
    if (!hasFailureBlock(console)) broken("a failed run prints an error or failure block", console);
    if (!fatal && platform.files.size() != 2 - (platform.files.contains("nuvrasm.dat") ? 0 : 1))
      broken("a source error writes no file", console);
  } else {
    broken("the exit status is 0 or 1 (a name was given)", console);
  }
}

struct Run {
  int status = -1;
  bool fatal = false;
};

// One run as main makes it: a FatalError is reported by its block and ends with the failure status.
Run assemble(const std::string& name, nuvrasm::PlantedFailurePlatform& platform) {
  // The tables are large; keep them off the stack.
  auto assembly = std::make_unique<nuvrasm::Assembly>();
  Run run;
  try {
    run.status = nuvrasm::runAssembler({name}, *assembly, platform);
  } catch (const nuvrasm::FatalError& failure) {
    checkFailure(failure, platform);
    nuvrasm::reportFailure(failure, *assembly, platform);
    run.status = nuvra::exit_status::kFailure;
    run.fatal = true;
  }
  return run;
}

// The ROM words of a .coe file: its lines after the six header lines.
std::string vectorLines(const std::string& coe) {
  std::size_t at = 0;
  for (int line = 0; line < 6 && at != std::string::npos; ++line) at = coe.find('\n', at + 1);
  return at == std::string::npos ? std::string() : coe.substr(at);
}

std::size_t rowCount(const std::string& console) {
  // Rows are the pass 2 listing lines; they start after the pass 2 line and its empty line.
  const std::string pass2 = "\nPASS 2 - Computing program addresses and building Label cross reference\n\n";
  const auto from = console.find(pass2);
  const auto to = console.find("\n\nPASS 3 - ", from);
  if (from == std::string::npos || to == std::string::npos) return 0;
  return static_cast<std::size_t>(std::count(console.begin() + static_cast<long>(from + pass2.size()),
                                             console.begin() + static_cast<long>(to), '\n')) +
         1;
}

// format.nvx is a source of the same program: assembled again it gives the same ROM words.
// Its two header lines add two rows, so sources close to the row limit are left out.
void checkFormattedSourceAssemblesAlike(const nuvrasm::PlantedFailurePlatform& first) {
  if (rowCount(first.console) > nuvrasm::LineTable::kCapacity - 4) return;
  nuvrasm::PlantedFailurePlatform again;
  again.files["again.nvx"] = first.files.at("format.nvx");
  again.files["nuvrasm.dat"] = first.files.at("nuvrasm.dat");
  const Run run = assemble("again", again);
  if (run.status != nuvra::exit_status::kSuccess) broken("format.nvx assembles", again.console);
  if (vectorLines(again.files.at("again.coe")) != vectorLines(first.files.at("prog.coe")))
    broken("format.nvx assembles to the same ROM words", again.console);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto at = input.find(kSeparator);

  nuvrasm::PlantedFailurePlatform platform;
  platform.files["prog.nvx"] = std::string(input.substr(0, at));
  if (at != std::string_view::npos) platform.files["nuvrasm.dat"] = std::string(input.substr(at + kSeparator.size()));

  const Run run = assemble("prog", platform);
  checkRun(run.status, run.fatal, platform);
  if (run.status == nuvra::exit_status::kSuccess) checkFormattedSourceAssemblesAlike(platform);
  return 0;
}
