/*
 * Settles input names from their text alone, without asking the file system.
 */
#include "common/files/input_name.h"

#include "common/text/ascii_case.h"

namespace nuvra {

std::string withExtension(std::string name, std::string_view extension) {
  // The size test comes first so that the subtraction cannot wrap; "Demo.NVX" stays as it is,
  // "demo" gains ".nvx".
  const bool hasIt = name.size() >= extension.size() &&
                     lowerCased(std::string_view(name).substr(name.size() - extension.size())) == extension;
  if (!hasIt) name.append(extension);
  return name;
}

std::string knownInputName(std::string_view tail, std::string_view extension) {
  return withExtension(lowerCased(tail), extension);
}

}  // namespace nuvra
