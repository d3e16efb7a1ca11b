#pragma once
// Who to write to, as the failure blocks of both programs end: the maker's name and company,
// an empty line and the contact line, each but the empty one after the same blanks. Each
// program prints them with its own platform:
//
//   for (const std::string& line : nuvra::contactLines(24)) platform.writeLine(line);

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace nuvra {

inline constexpr std::string_view kContactAddress = "nuvra-support@example.org";

// `indent` blanks, then "email: " and the address.
std::string contactLine(std::size_t indent);

// The four lines: name, company, "", contact line.
std::array<std::string, 4> contactLines(std::size_t indent);

}  // namespace nuvra
