#include "debugger/app/options.h"

namespace nuvradbg {
namespace {

constexpr nuvra::OptionSpec kOptions[] = {
    {"break", '\0', true},
    {"symbols", '\0', false},
};

}  // namespace

Options readOptions(const std::vector<std::string>& arguments) {
  nuvra::CommandOptions read = nuvra::readCommandOptions(arguments, kOptions);
  Options options;
  options.answer = read.answer;
  options.refused = std::move(read.refused);
  options.nameTail = std::move(read.nameTail);
  for (nuvra::GivenOption& given : read.given) {
    if (given.spec == &kOptions[0])
      options.breaks.push_back(std::move(given.value));
    else
      options.symbols = true;
  }
  return options;
}

}  // namespace nuvradbg
