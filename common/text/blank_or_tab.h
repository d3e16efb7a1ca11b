#pragma once
// The white space of every line the programs read: a blank or a tab, nothing else.

namespace nuvra {

constexpr bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

}  // namespace nuvra
