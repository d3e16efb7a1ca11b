#pragma once
// Case conversion of the ASCII letters only, the same for both programs: a to z and A to Z
// change, every other byte (digits, punctuation, bytes from 80 up) stays as it is, whatever the
// locale. The assembler upper-cases keywords and operands and lower-cases the source name;
// the debugger lower-cases the program file name and upper-cases keys and port replies.

#include <string>
#include <string_view>

namespace nuvra {

constexpr char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A copy of the text with a to z in upper case.
inline std::string upperCased(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = upperCase(c);
  return result;
}

// A copy of the text with A to Z in lower case.
inline std::string lowerCased(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = lowerCase(c);
  return result;
}

}  // namespace nuvra
