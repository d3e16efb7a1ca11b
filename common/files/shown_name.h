#pragma once
// A file name as a failure line shows it: as it stands, but the empty name as '', so that the
// line still says which name failed ("nuvrasim: '': No such file or directory").

#include <string>
#include <string_view>

namespace nuvra {

inline std::string shownName(std::string_view name) { return name.empty() ? std::string("''") : std::string(name); }

}  // namespace nuvra
