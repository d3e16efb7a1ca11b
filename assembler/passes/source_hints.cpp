#include "assembler/passes/source_hints.h"

#include <algorithm>
#include <array>
#include <limits>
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
int valueUpToFF(std::string_view upperHex) {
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
    const int value = valueUpToFF(digits);
    return value < 0 ? std::string() : std::string(nuvra::byteDigitsText(value));
  }
  if (isDecimalText(upper)) {
    // Decimal and hex agree from 0 to 9 only: 255 may mean FF or be a hex number too big.
    const int value = valueUpToFF(upper);
    return value >= 0 && value <= 9 ? std::string(nuvra::byteDigitsText(value)) : std::string();
  }
  // Hex digits with a digit first and a letter among them, such as 1FF or 0FF.
  if (isDecimalDigit(upper.front()) && isHexText(upper)) {
    const int value = valueUpToFF(upper);
    return value < 0 ? std::string() : std::string(nuvra::byteDigitsText(value));
  }
  return std::nullopt;
}

// The optimal string alignment distance of a word and a keyword where it is at most `bound`,
// else bound + 1: insertions, deletions, substitutions and swaps of two neighbours count one
// each ("LAOD" is one away from "LOAD"). Only cells within `bound` of the diagonal can stay
// within it, and no row's smallest cell is below the one before it, so the rows stop once
// every cell of one is past the bound.
std::size_t boundedEditDistance(std::string_view word, std::string_view keyword, std::size_t bound) {
  const std::size_t beyond = bound + 1;
  const std::size_t gap = word.size() > keyword.size() ? word.size() - keyword.size() : keyword.size() - word.size();
  if (gap > bound) return beyond;
  const std::size_t width = keyword.size() + 1;
  std::vector<std::size_t> twoBack(width, beyond), previous(width, beyond), current(width, beyond);
  for (std::size_t j = 0; j < width && j <= bound; ++j) previous[j] = j;
  for (std::size_t i = 1; i <= word.size(); ++i) {
    std::fill(current.begin(), current.end(), beyond);
    if (i <= bound) current[0] = i;
    const std::size_t first = i > bound ? i - bound : 1;
    const std::size_t last = std::min(keyword.size(), i + bound);
    std::size_t rowLeast = current[0];
    for (std::size_t j = first; j <= last; ++j) {
      const std::size_t cost = word[i - 1] == keyword[j - 1] ? 0 : 1;
      std::size_t cell = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      if (i > 1 && j > 1 && word[i - 1] == keyword[j - 2] && word[i - 2] == keyword[j - 1])
        cell = std::min(cell, twoBack[j - 2] + 1);
      current[j] = std::min(cell, beyond);
      rowLeast = std::min(rowLeast, current[j]);
    }
    if (rowLeast > bound) return beyond;
    std::swap(twoBack, previous);
    std::swap(previous, current);
  }
  return previous[keyword.size()];
}

// How far a word may be from a keyword for the hint to be sure: short words are close to too
// many keywords (NOP is two away from OR).
constexpr std::size_t allowedDistance(std::size_t wordLength) {
  if (wordLength < 3) return 0;
  return wordLength < 6 ? 1 : 2;
}

constexpr std::size_t kWidestAllowance = allowedDistance(std::numeric_limits<std::size_t>::max());
constexpr std::size_t kLongestKeyword =
    std::max_element(kKeywords.begin(), kKeywords.end(), [](const KeywordEntry& a, const KeywordEntry& b) {
      return a.name.size() < b.name.size();
    })->name.size();
constexpr std::size_t kLongestWordNearAKeyword = kLongestKeyword + kWidestAllowance;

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
  // A word longer than every keyword by more than the widest allowance is near none of them,
  // so the word is read no further than that.
  std::string word;
  for (char c : instructionText) {
    const char upper = nuvra::upperCase(c);
    if (!((upper >= 'A' && upper <= 'Z') || isDecimalDigit(upper))) break;
    if (word.size() > kLongestWordNearAKeyword) return std::nullopt;
    word.push_back(upper);
  }
  const std::size_t allowed = allowedDistance(word.size());
  std::string_view best;
  std::size_t bestDistance = allowed + 1;
  bool tied = false;
  for (const KeywordEntry& entry : kKeywords) {
    const std::size_t distance = boundedEditDistance(word, entry.name, allowed);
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
