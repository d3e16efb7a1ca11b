#pragma once
// Columns as the client counts them: UTF-16 code units, the protocol's default, or bytes of
// UTF-8 where the client offers that. A byte that is no part of a well-formed UTF-8 character
// counts as one unit, as an editor shows it as one replacement character.

#include <cstddef>
#include <string_view>

namespace nuvrals {

enum class PositionEncoding { Utf16, Utf8 };

// The units of the text, a prefix of a line.
std::size_t unitsOf(std::string_view text, PositionEncoding encoding);

// The byte of the line at which `units` units have passed; the line's length past its end, and
// the start of a character whose units the count falls within.
std::size_t byteAfterUnits(std::string_view line, std::size_t units, PositionEncoding encoding);

}  // namespace nuvrals
