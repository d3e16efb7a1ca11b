#include "processor/machine_state.h"

#include <algorithm>

namespace nuvra {

InstructionWord InstructionWord::from(std::string_view text) {
  InstructionWord word;
  word.length = static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), word.chars.size()));
  std::copy_n(text.begin(), word.length, word.chars.begin());
  return word;
}

}  // namespace nuvra
