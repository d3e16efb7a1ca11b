// libFuzzer target: nuvrasim's stimulus files (--inputs) on arbitrary bytes, through a whole run
// in memory of a program that echoes port 10 to port 20 until no value is left.
//
// The input is the file. An independent reading of its lines says what the run must do: each
// line ends at a line feed (a carriage return before it dropped, a last line without one
// counted), "#" starts a comment, words are split at blanks and tabs, the first is the port and
// the rest its values, each two hex digits in either case. A file with a line that breaks this
// is refused with status 2, nothing on standard output and one line naming the file, the line
// and the first word at fault; any other gives one INPUT and one OUTPUT line per value of port
// 10, in the file's order, and ends when none is left (status 3).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "memory_simulator_platform.h"
#include "simulator/app/driver.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr int kNoValueStatus = 3;

[[noreturn]] void broken(const char* invariant, std::string_view input, std::string_view shown) {
  std::fprintf(stderr, "Invariant broken: %s\n--- file ---\n%.*s\n--- run ---\n%.*s\n---\n", invariant,
               static_cast<int>(input.size()), input.data(), static_cast<int>(shown.size()), shown.data());
  std::abort();
}

// INPUT s0, 10 / OUTPUT s0, 20 / JUMP 00, then words of 0000.
std::string echoProgram() {
  std::string text = "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n";
  for (int a = 0; a < 256; ++a) {
    text += a == 0 ? "A010" : a == 1 ? "E020" : a == 2 ? "8100" : "0000";
    text += a % 16 == 15 ? ",\r\n" : ", ";
  }
  return text;
}

std::optional<std::string> upperDigits(std::string_view word) {
  if (word.size() != 2) return std::nullopt;
  std::string digits;
  for (char c : word) {
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return std::nullopt;
    digits += c;
  }
  return digits;
}

bool hasControlByte(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') return true;
  return false;
}

struct Expected {
  std::vector<std::string> port10Values;
  std::string refusal;      // the sentence after "nuvrasim: in.txt:N: ", or empty
  std::string refusedWord;  // the word it quotes
  std::size_t refusedLine = 0;
};

// Sets the refusal for the first word at fault in `line` (number `n`); false when there is one.
bool readLine(std::string_view line, std::size_t n, Expected& expected) {
  line = line.substr(0, line.find('#'));
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  if (words.empty()) return true;
  const auto refuse = [&](std::string_view what, std::string_view word) {
    expected.refusal = std::string(what) + " '" + std::string(word) + "' is not two hex digits";
    expected.refusedWord = word;
    expected.refusedLine = n;
    return false;
  };
  const std::optional<std::string> port = upperDigits(words[0]);
  if (!port) return refuse("port", words[0]);
  std::vector<std::string> values;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::optional<std::string> value = upperDigits(words[i]);
    if (!value) return refuse("value", words[i]);
    values.push_back(*value);
  }
  if (*port == "10") expected.port10Values.insert(expected.port10Values.end(), values.begin(), values.end());
  return true;
}

Expected expectedOf(std::string_view file) {
  Expected expected;
  for (std::size_t n = 1; !file.empty(); ++n) {
    const std::size_t end = file.find('\n');
    std::string_view line = file.substr(0, end);
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    if (!readLine(line, n, expected)) break;
    file = end == std::string_view::npos ? std::string_view{} : file.substr(end + 1);
  }
  return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  nuvrasim::MemorySimulatorPlatform platform({{"prog.coe", echoProgram()}, {"in.txt", std::string(file)}});
  const int status = nuvrasim::runSimulator({"nuvrasim", "--inputs", "in.txt", "prog"}, platform);
  const std::string& out = platform.standardOutputText;
  const std::string& err = platform.standardErrorText;
  const Expected expected = expectedOf(file);

  if (!expected.refusal.empty()) {
    if (status != kUsageStatus || !out.empty()) broken("a file with a line at fault is a usage error", file, err);
    const std::string place = "nuvrasim: in.txt:" + std::to_string(expected.refusedLine) + ": ";
    // Bytes a terminal would act on may be shown otherwise on standard error: then the place
    // and the one line are what is certain.
    const bool exact = !hasControlByte(expected.refusedWord);
    if (exact ? err != place + expected.refusal + "\n" : !err.starts_with(place) || err.find('\n') != err.size() - 1)
      broken("the refusal names the file, the line and the word at fault", file, err);
    return 0;
  }
  std::string lines;
  std::size_t step = 0;
  for (const std::string& value : expected.port10Values) {
    lines += std::to_string(step + 1) + " INPUT 10 " + value + "\n";
    lines += std::to_string(step + 2) + " OUTPUT 20 " + value + "\n";
    step += 3;
  }
  lines += "stopped after " + std::to_string(step) + " steps at 00: no value left for port 10\n";
  if (status != kNoValueStatus || out != lines || !err.empty())
    broken("each value for port 10 is read in the file's order, and the run ends when none is left", file, out + err);
  return 0;
}
