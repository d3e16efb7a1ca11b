#include "assembler/passes/source_hints.h"

#include <algorithm>
#include <array>
#include <vector>

#include "assembler/passes/keywords.h"
#include "common/text/ascii_case.h"
#include "common/text/hex_digits.h"

namespace nuvrasm {
namespace {

constexpr std::string_view kTwoHexDigits = "constants, ports and addresses are exactly two hex digits";
constexpr std::string_view kRegisters = "registers are s0 to sF";
constexpr std::string_view kCaseSensitive = "labels and constant names are case sensitive";

std::string didYouMean(std::string_view meant) { return "did you mean '" + std::string(meant) + "'?"; }

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool allOf(std::string_view text, bool (*test)(char)) {
  return !text.empty() && std::all_of(text.begin(), text.end(), test);
}
bool isHexText(std::string_view upper) {
  return allOf(upper, [](char c) { return nuvra::isHexDigit(c); });
}
bool isDecimalText(std::string_view text) { return allOf(text, isDecimalDigit); }

// The value of hex digits, or -1 when it is above FF (leading zeros count for nothing).
int byteValue(std::string_view upperHex) {
  int value = 0;
  for (char digit : upperHex) {
    value = value * 16 + nuvra::hexDigitValue(digit);
    if (value > 0xFF) return -1;
  }
  return value;
}

// The hex digits of a number written in a notation that says it is hex: 0x55, $55, 55h (a
// digit first, so that a name such as "ach" is no number).
std::string_view markedHexDigits(std::string_view upper) {
  if (upper.starts_with("0X")) return upper.substr(2);
  if (upper.starts_with('$')) return upper.substr(1);
  if (upper.size() >= 2 && upper.ends_with('H') && isDecimalDigit(upper.front()))
    return upper.substr(0, upper.size() - 1);
  return {};
}

// The two-digit form of a number text, "" where it is not sure; nullopt for no number at all.
std::optional<std::string> twoDigitForm(std::string_view upper) {
  if (const std::string_view digits = markedHexDigits(upper); !digits.empty()) {
    if (!isHexText(digits)) return std::nullopt;
    const int value = byteValue(digits);
    return value < 0 ? std::string() : std::string(nuvra::byteDigitsText(value));
  }
  if (isDecimalText(upper)) {
    // Decimal and hex agree from 0 to 9 only: 255 may mean FF or be a hex number too big.
    const int value = byteValue(upper);
    return value >= 0 && value <= 9 ? std::string(nuvra::byteDigitsText(value)) : std::string();
  }
  // Hex digits with a digit first and a letter among them, such as 1FF or 0FF.
  if (isDecimalDigit(upper.front()) && isHexText(upper)) {
    const int value = byteValue(upper);
    return value < 0 ? std::string() : std::string(nuvra::byteDigitsText(value));
  }
  return std::nullopt;
}

// Optimal string alignment distance: insertions, deletions, substitutions and swaps of two
// neighbours count one each ("LAOD" is one away from "LOAD").
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// How far a word may be from a keyword for the hint to be sure: short words are close to too
// many keywords (NOP is two away from OR).
std::size_t allowedDistance(std::size_t wordLength) {
  if (wordLength < 3) return 0;
  return wordLength < 6 ? 1 : 2;
}

}  // namespace

std::optional<std::string> numberHint(std::string_view written) {
  if (written.empty()) return std::nullopt;
  const std::string upper = nuvra::upperCased(written);
  const std::optional<std::string> form = twoDigitForm(upper);
  if (!form) return std::nullopt;
  if (form->empty()) return std::string(kTwoHexDigits) + ", 00 to FF";
  return std::string(kTwoHexDigits) + "; " + didYouMean(*form);
}

std::optional<std::string> registerHint(std::string_view written) {
  const std::string upper = nuvra::upperCased(written);
  if (upper.size() < 2 || (upper[0] != 'R' && upper[0] != 'S')) return std::nullopt;
  const std::string_view rest = std::string_view(upper).substr(1);
  if (upper[0] == 'R' && rest.size() == 1 && nuvra::isHexDigit(rest[0])) {
    return std::string(kRegisters) + "; " + didYouMean(std::string("s") + rest[0]);
  }
  const bool numberedTooHigh = isDecimalText(rest) && rest.size() >= 2;                                // s10, r16
  const bool letterBeyondF = upper[0] == 'S' && rest.size() == 1 && rest[0] >= 'G' && rest[0] <= 'Z';  // sG
  if (numberedTooHigh || letterBeyondF) return std::string(kRegisters);
  return std::nullopt;
}

std::optional<std::string> keywordHint(std::string_view instructionText) {
  std::string word;
  for (char c : instructionText) {
    const char upper = nuvra::upperCase(c);
    if (!((upper >= 'A' && upper <= 'Z') || isDecimalDigit(upper))) break;
    word.push_back(upper);
  }
  const std::size_t allowed = allowedDistance(word.size());
  std::string_view best;
  std::size_t bestDistance = allowed + 1;
  bool tied = false;
  for (const KeywordEntry& entry : kKeywords) {
    const std::size_t distance = editDistance(word, entry.name);
    if (distance < bestDistance) {
      best = entry.name;
      bestDistance = distance;
      tied = false;
    } else if (distance == bestDistance) {
      tied = true;
    }
  }
  if (best.empty() || tied) return std::nullopt;
  return didYouMean(best);
}

std::optional<std::string> caseHint(std::string_view name, std::span<const std::string_view> declared) {
  const std::string upper = nuvra::upperCased(name);
  std::optional<std::string_view> found;
  for (std::string_view candidate : declared) {
    if (candidate == name || nuvra::upperCased(candidate) != upper) continue;
    if (found && *found != candidate) return std::nullopt;  // two spellings: neither is sure
    found = candidate;
  }
  if (!found) return std::nullopt;
  return std::string(kCaseSensitive) + "; " + didYouMean(*found);
}

}  // namespace nuvrasm
