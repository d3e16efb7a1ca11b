/*
 * Joins first and strips afterwards, so empty leading arguments vanish too.
 */
#include "common/text/command_tail.h"

#include <algorithm>

namespace nuvra {

std::string commandTail(const std::vector<std::string>& arguments) {
  std::string tail;
  for (const std::string& argument : arguments) {
    if (&argument != &arguments.front()) tail.push_back(' ');
    tail.append(argument);
  }
  // A tail of blanks alone gives npos; min keeps substr from throwing.
  return tail.substr(std::min(tail.find_first_not_of(' '), tail.size()));
}

}  // namespace nuvra
