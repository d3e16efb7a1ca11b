/*
 * Builds the contact lines from fixed texts, contactLines taking its last entry from contactLine
 * so both agree.
 */
#include "common/failure/contact_lines.h"

namespace nuvra {
namespace {

constexpr std::string_view kMakerName = "Tobrin";
constexpr std::string_view kMakerCompany = "Zentrik Ltd";

std::string indented(std::size_t indent, std::string_view text) {
  // Parentheses matter here: braces would select the character-list constructor instead of
  // repeating the blank.
  std::string line(indent, ' ');
  line.append(text);
  return line;
}

}  // namespace

std::string contactLine(std::size_t indent) { return indented(indent, "email: ").append(kContactAddress); }

std::array<std::string, 4> contactLines(std::size_t indent) {
  return {indented(indent, kMakerName), indented(indent, kMakerCompany), std::string(), contactLine(indent)};
}

}  // namespace nuvra
