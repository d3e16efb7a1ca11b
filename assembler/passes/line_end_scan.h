#pragma once
// The line ends of the files the assembler reads (the source and the template): a carriage
// return or a line feed ends a line, byte 1A ends the text.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace nuvrasm {

inline constexpr char kEndOfText = 0x1A;

inline constexpr auto kEndsLine = [] {
  std::array<bool, 256> ends{};
  ends['\r'] = ends['\n'] = ends[kEndOfText] = true;
  return ends;
}();

// The length of the text before its first CR, LF or 1A (the whole text when it has none).
inline std::size_t lengthBeforeLineEnd(std::string_view text) {
  const auto end =
      std::find_if(text.begin(), text.end(), [](char c) { return kEndsLine[static_cast<unsigned char>(c)]; });
  return static_cast<std::size_t>(end - text.begin());
}

}  // namespace nuvrasm
