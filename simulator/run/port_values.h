#pragma once
// The values that INPUT reads, port by port: given with -i PORT=V[,V]... and in stimulus files
// (lines "PORT V V ...", "#" to the end of a line a comment), added in command-line order, and
// a value held for when they are used up (--hold PORT=V).

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "common/failure/text_error.h"
#include "common/text/hex_digits.h"
#include "processor/machine_state.h"

namespace nuvrasim {

// Two characters as the machine holds them: a port, a register, a value.
using nuvra::ByteText;

// Two hex digits in either case, upper-cased; nullopt for any other text.
std::optional<ByteText> twoHexDigits(std::string_view text);

// Values for one port, in order.
struct PortValueList {
  ByteText port{};
  std::vector<ByteText> values;
};

// The text of an option's "PORT=V[,V]...". Throws UsageError naming the option.
PortValueList parsePortValueOption(std::string_view option, std::string_view text);
// The text of one -i option.
PortValueList parseInputOption(std::string_view text);

// What is wrong with a line of a stimulus file, for the caller to place.
class StimulusLineError : public nuvra::TextError {
 public:
  using TextError::TextError;
};

// One line of a stimulus file; nullopt for a line holding only blanks, tabs or a comment.
// Throws StimulusLineError.
std::optional<PortValueList> parseStimulusLine(std::string_view line);

class PortValues {
 public:
  void add(const PortValueList& list);
  // The value `port` reads whenever its queue is used up (--hold).
  void hold(ByteText port, ByteText value);
  // The next value for `port` as an INPUT names it, taken from the queue, else the held one;
  // nullopt when neither is left, and for a port that is not two hex digits (a word of a
  // hand-made file).
  std::optional<ByteText> take(ByteText port);

 private:
  std::array<std::vector<ByteText>, 256> values_;
  std::array<std::size_t, 256> taken_{};
  std::array<std::optional<ByteText>, 256> held_{};
};

}  // namespace nuvrasim
