#include "simulator/run/port_values.h"

#include <string>

#include "common/text/blank_or_tab.h"
#include "common/text/hex_digits.h"
#include "processor/program_place.h"
#include "simulator/run/usage_error.h"

namespace nuvrasim {
namespace {

std::optional<int> portIndex(ByteText port) {
  const int value = nuvra::twoDigitValue({port.data(), port.size()});
  if (value < 0) return std::nullopt;
  return value;
}

std::string notTwoDigits(std::string_view what, std::string_view text) {
  return std::string(what) + " '" + std::string(text) + "' is not two hex digits";
}

// The words of a line, split at blanks and tabs.
std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && nuvra::isBlankOrTab(line[at])) ++at;
    std::size_t end = at;
    while (end < line.size() && !nuvra::isBlankOrTab(line[end])) ++end;
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

}  // namespace

std::optional<ByteText> twoHexDigits(std::string_view text) {
  const std::optional<int> value = nuvra::addressOfDigits(text);
  if (!value) return std::nullopt;
  return nuvra::kByteDigits[static_cast<std::size_t>(*value)];
}

PortValueList parseInputOption(std::string_view text) { return parsePortValueOption("--input", text); }

PortValueList parsePortValueOption(std::string_view option, std::string_view text) {
  const auto refuse = [&](const std::string& why) {
    throw UsageError(std::string(option) + " '" + std::string(text) + "': " + why, UsageError::Hint::TryHelp);
  };
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) refuse("PORT=V[,V]... expected");
  PortValueList list;
  const std::string_view port = text.substr(0, equals);
  if (const auto digits = twoHexDigits(port))
    list.port = *digits;
  else
    refuse(notTwoDigits("port", port));
  std::string_view rest = text.substr(equals + 1);
  for (;;) {
    const std::size_t comma = rest.find(',');
    const std::string_view value = rest.substr(0, comma);
    if (const auto digits = twoHexDigits(value))
      list.values.push_back(*digits);
    else
      refuse(notTwoDigits("value", value));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return list;
}

std::optional<PortValueList> parseStimulusLine(std::string_view line) {
  const std::vector<std::string_view> words = wordsOf(line.substr(0, line.find('#')));
  if (words.empty()) return std::nullopt;
  PortValueList list;
  if (const auto port = twoHexDigits(words[0]))
    list.port = *port;
  else
    throw StimulusLineError(notTwoDigits("port", words[0]));
  for (std::size_t i = 1; i < words.size(); ++i) {
    const auto value = twoHexDigits(words[i]);
    if (!value) throw StimulusLineError(notTwoDigits("value", words[i]));
    list.values.push_back(*value);
  }
  return list;
}

void PortValues::add(const PortValueList& list) {
  // The index is used unchecked: the list's port must be two hex digits, as both parsers ensure.
  std::vector<ByteText>& queue = values_[*portIndex(list.port)];
  queue.insert(queue.end(), list.values.begin(), list.values.end());
}

void PortValues::hold(ByteText port, ByteText value) { held_[*portIndex(port)] = value; }

std::optional<ByteText> PortValues::take(ByteText port) {
  const std::optional<int> index = portIndex(port);
  if (!index) return std::nullopt;
  if (taken_[*index] == values_[*index].size()) return held_[*index];
  return values_[*index][taken_[*index]++];
}

}  // namespace nuvrasim
