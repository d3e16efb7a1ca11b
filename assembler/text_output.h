#pragma once
// Small text helpers shared by the output file writers of passes 4 to 7.

#include <string>
#include <string_view>

#include "platform.h"

namespace nuvrasm {

// Every line of every output file ends with carriage return and line feed.
void writeFileLine(OutputFile& file, std::string_view line);

// count blanks; a negative count is an invalid argument (FatalError Unexpected 5).
std::string blanks(long count);

// The value of one digit of "0123456789ABCDEF" (upper case only), or -1 for any other character.
int hexDigitValue(char digit);

// The digit of a value 0 to 15.
char hexDigit(int value);

}  // namespace nuvrasm
