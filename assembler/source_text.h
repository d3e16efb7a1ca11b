#pragma once
// Small text rules shared by the passes: the white space of the source (blank and tab only),
// case conversion of the letters a to z, the hex digit table and the label characters.

#include <string>
#include <string_view>

namespace nuvrasm {

inline constexpr std::string_view kHexDigits = "0123456789ABCDEF";

bool isWhiteSpace(char c);
std::string_view trimStart(std::string_view text);
std::string_view trimBoth(std::string_view text);
std::string upperCase(std::string_view text);
inline char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
std::string lowerCase(std::string_view text);

// True for the characters of kHexDigits; callers upper-case first where the source allows a to f.
bool isHexDigit(char c);
// The position of the digit in kHexDigits; the caller has checked isHexDigit.
int hexDigitValue(char c);
// Two upper-case hex digits with a leading zero; value must be 0 to 255.
std::string twoHexDigits(int value);

// A number as the console prints it: a blank, the decimal digits, a blank.
std::string numberAsPrinted(std::size_t value);

// The 63 characters a label may consist of.
bool isLabelCharacter(char c);
// The position of the first character that is no label character, or npos.
std::size_t firstNonLabelCharacter(std::string_view text);

}  // namespace nuvrasm
