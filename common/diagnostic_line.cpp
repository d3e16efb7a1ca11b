#include "diagnostic_line.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "terminal_text.h"

namespace nuvra {

void writeDiagnosticLine(int descriptor, std::string_view line) {
  std::string text;
  try {
    text.reserve(line.size() + 1);
    text.append(line).push_back('\n');
  } catch (...) {
    return;  // no storage for a diagnostics line: the console block still says it all
  }
  // A diagnostics line quotes file names and source text, which must not drive a terminal.
  if (isTerminal(descriptor)) replaceControlBytes(text);
  std::string_view rest = text;
  while (!rest.empty()) {
    const ssize_t written = ::write(descriptor, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::string failureLine(std::string_view program, std::string_view subject, std::string_view text) {
  std::string line(program);
  line += ": ";
  if (!subject.empty()) line.append(subject).append(": ");
  line += text;
  return line;
}

std::string systemErrorText(int errnoValue) { return std::strerror(errnoValue); }

}  // namespace nuvra
