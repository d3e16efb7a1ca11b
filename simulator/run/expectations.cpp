#include "simulator/run/expectations.h"

#include <utility>

#include "common/text/ascii_case.h"
#include "common/text/hex_digits.h"
#include "common/text/joined.h"
#include "simulator/run/usage_error.h"

namespace nuvrasim {
namespace {

constexpr std::size_t kNoPort = 256;

std::string text(ByteText digits) { return std::string(digits.data(), digits.size()); }

[[noreturn]] void refuse(std::string_view option, std::string_view given, std::string_view why) {
  throw UsageError(nuvra::joined(option, " '", given, "': ", why), UsageError::Hint::TryHelp);
}

std::string notTwoDigits(std::string_view what, std::string_view given) {
  return nuvra::joined(what, " '", given, "' is not two hex digits");
}

StateExpectation itemNamed(std::string_view name) {
  using Item = StateExpectation::Item;
  const std::string lower = nuvra::lowerCased(name);
  const std::string upper = nuvra::upperCased(name);
  StateExpectation expectation;
  if (upper.size() == 2 && upper[0] == 'S' && nuvra::isHexDigit(upper[1])) {
    expectation.index = nuvra::hexDigitValue(upper[1]);
    expectation.name =
        nuvra::joined("s", std::string(1, nuvra::kHexDigits[static_cast<std::size_t>(expectation.index)]));
    return expectation;
  }
  for (const auto& [word, item] : {std::pair{"carry", Item::Carry}, std::pair{"zero", Item::Zero},
                                   std::pair{"interrupt_enabled", Item::InterruptEnabled}}) {
    if (lower == word) {
      expectation.item = item;
      expectation.name = word;
      return expectation;
    }
  }
  expectation.index = -1;
  return expectation;
}

char flagOf(StateExpectation::Item item, const EndState& state) {
  switch (item) {
    case StateExpectation::Item::Carry:
      return state.carry;
    case StateExpectation::Item::Zero:
      return state.zero;
    case StateExpectation::Item::InterruptEnabled:
    case StateExpectation::Item::Register:
      break;
  }
  return state.interruptEnabled;
}

}  // namespace

OutputExpectation parseExpectOutput(std::string_view given) {
  PortValueList list = parsePortValueOption("--expect-output", given);
  return {list.port, std::move(list.values)};
}

StateExpectation parseExpect(std::string_view given) {
  constexpr std::string_view kOption = "--expect";
  const std::size_t equals = given.find('=');
  if (equals == std::string_view::npos) refuse(kOption, given, "NAME=VALUE expected");
  const std::string_view name = given.substr(0, equals);
  const std::string_view value = given.substr(equals + 1);
  StateExpectation expectation = itemNamed(name);
  if (expectation.index < 0)
    refuse(kOption, given, nuvra::joined("'", name, "' is none of s0 to sF, carry, zero, interrupt_enabled"));
  if (expectation.item == StateExpectation::Item::Register) {
    const auto digits = twoHexDigits(value);
    if (!digits) refuse(kOption, given, notTwoDigits("value", value));
    expectation.value = *digits;
  } else {
    if (value != "0" && value != "1") refuse(kOption, given, nuvra::joined("value '", value, "' is neither 0 nor 1"));
    expectation.value = {value[0], ' '};
  }
  return expectation;
}

OutputChecks::OutputChecks(std::vector<OutputExpectation> expectations)
    : expectations_(std::move(expectations)), seen_(expectations_.size()) {
  slotOf_.fill(-1);
  for (std::size_t i = 0; i < expectations_.size(); ++i)
    slotOf_[portIndex(expectations_[i].port)] = static_cast<int>(i);
}

// The machine's ports and the expectations' are upper case; anything else matches none.
std::size_t OutputChecks::portIndex(ByteText port) {
  const int value = nuvra::twoDigitValue({port.data(), port.size()});
  return value < 0 ? kNoPort : static_cast<std::size_t>(value);
}

void OutputChecks::recordAt(std::size_t slot, std::uint64_t step, ByteText value) {
  Seen& seen = seen_[slot];
  const std::vector<ByteText>& wanted = expectations_[slot].values;
  if (!seen.differs && seen.count < wanted.size() && value != wanted[seen.count]) {
    seen.differs = true;
    seen.position = seen.count;
    seen.step = step;
    seen.got = value;
  }
  ++seen.count;
}

std::vector<std::string> OutputChecks::failures() const {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < expectations_.size(); ++i) {
    const OutputExpectation& expectation = expectations_[i];
    const Seen& seen = seen_[i];
    const std::string port = text(expectation.port);
    if (seen.differs) {
      lines.push_back(nuvra::joined("step ", std::to_string(seen.step), ": expected OUTPUT ", port, " ",
                                    text(expectation.values[seen.position]), ": got ", port, " ", text(seen.got)));
    } else if (seen.count != expectation.values.size()) {
      const std::size_t wanted = expectation.values.size();
      lines.push_back(nuvra::joined("expected ", std::to_string(wanted), wanted == 1 ? " output" : " outputs",
                                    " to port ", port, ": got ", std::to_string(seen.count)));
    }
  }
  return lines;
}

std::vector<std::string> stateFailures(const std::vector<StateExpectation>& expectations, const EndState& state) {
  std::vector<std::string> lines;
  for (const StateExpectation& expectation : expectations) {
    std::string got;
    std::string wanted;
    if (expectation.item == StateExpectation::Item::Register) {
      got = text((*state.registers)[static_cast<std::size_t>(expectation.index)]);
      wanted = text(expectation.value);
    } else {
      got = std::string(1, flagOf(expectation.item, state));
      wanted = std::string(1, expectation.value[0]);
    }
    if (got != wanted) lines.push_back(nuvra::joined("expected ", expectation.name, "=", wanted, ": got ", got));
  }
  return lines;
}

}  // namespace nuvrasim
