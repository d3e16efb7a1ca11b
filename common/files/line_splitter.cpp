#include "common/files/line_splitter.h"

#include <algorithm>
#include <string>

#include "common/failure/fatal_error.h"

namespace nuvra {

LineSplitter::LineSplitter(InputBuffer& input, const LineRules& rules) : input_(input), rules_(rules) {
  endsLine_['\n'] = true;
  if (rules.ends == LineRules::Ends::CarriageReturnOrLineFeed) endsLine_['\r'] = true;
  if (rules.endOfTextByte) endsLine_[static_cast<unsigned char>(kEndOfText)] = true;
}

void LineSplitter::release() {
  input_.consume(pending_);
  pending_ = 0;
}

std::size_t LineSplitter::findEnd(std::string_view bytes, std::size_t from) const {
  if (rules_.ends == LineRules::Ends::LineFeed && !rules_.endOfTextByte) return bytes.find('\n', from);
  const auto end = std::find_if(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(),
                                [this](char c) { return endsLine_[static_cast<unsigned char>(c)]; });
  return end == bytes.end() ? std::string_view::npos : static_cast<std::size_t>(end - bytes.begin());
}

void LineSplitter::checkBound(std::size_t length) const {
  if (length <= rules_.bound) return;
  FatalError failure = FatalError::outOfMemory();
  if (!rules_.fileName.empty())
    failure.about(std::string(rules_.fileName))
        .because(overTheLineBound("line " + std::to_string(counter_.current()), rules_.bound));
  throw failure;
}

LineSplitter::Line LineSplitter::handOut(std::string_view bytes, std::size_t length, std::size_t taken,
                                         bool hadLineEnd) {
  checkBound(length);
  pending_ = taken;
  return {bytes.substr(0, length), hadLineEnd, counter_.current()};
}

bool LineSplitter::atEnd() {
  release();
  if (ended_) return true;
  if (input_.empty()) input_.fill();
  ended_ = input_.empty() || (rules_.endOfTextByte && input_.bytes().front() == kEndOfText);
  return ended_;
}

std::optional<LineSplitter::Line> LineSplitter::next() {
  if (atEnd()) return std::nullopt;
  const bool lineFeedOnly = rules_.ends == LineRules::Ends::LineFeed;
  std::size_t searched = 0;
  for (;;) {
    const std::string_view bytes = input_.bytes();
    const std::size_t end = findEnd(bytes, searched);
    if (end == std::string_view::npos) {
      // Without its end the line is at least this long (in line-feed lines a last CR may drop).
      checkBound(lineFeedOnly && !bytes.empty() ? bytes.size() - 1 : bytes.size());
      searched = bytes.size();
      if (input_.fill() == 0 && input_.ended()) {
        ended_ = true;
        return handOut(input_.bytes(), input_.bytes().size(), input_.bytes().size(), false);
      }
      continue;
    }
    const char byte = bytes[end];
    if (byte == kEndOfText && rules_.endOfTextByte) {
      ended_ = true;
      return handOut(bytes, end, end, false);
    }
    std::size_t length = end;
    if (lineFeedOnly && length > 0 && bytes[length - 1] == '\r') --length;
    Line line = handOut(bytes, length, end + 1, true);
    if (lineFeedOnly)
      counter_.passLineEnd('\n', 1);
    else
      counter_.passLineEnd(byte, length);
    return line;
  }
}

}  // namespace nuvra
