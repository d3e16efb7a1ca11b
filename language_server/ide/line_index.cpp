#include "language_server/ide/line_index.h"

#include <algorithm>

namespace nuvrals {

LineIndex::LineIndex(std::string_view text) : text_(text) {
  starts_.push_back(0);
  for (std::size_t at = text.find_first_of("\r\n"); at != std::string_view::npos; at = text.find_first_of("\r\n", at)) {
    at += text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    starts_.push_back(static_cast<std::uint32_t>(at));
  }
}

std::size_t LineIndex::end(std::size_t number) const {
  if (number + 1 >= lines()) return text_.size();
  const std::size_t next = starts_[number + 1];
  const bool pair = next >= starts_[number] + 2 && text_[next - 1] == '\n' && text_[next - 2] == '\r';
  return next - (pair ? 2 : 1);
}

std::string_view LineIndex::line(std::size_t number) const {
  if (number >= lines()) return {};
  return text_.substr(starts_[number], end(number) - starts_[number]);
}

std::string_view LineIndex::lineEnd(std::size_t number) const {
  if (number + 1 >= lines()) return {};
  return text_.substr(end(number), starts_[number + 1] - end(number));
}

std::size_t LineIndex::offsetOf(TextPoint point) const {
  if (point.line >= lines()) return text_.size();
  return starts_[point.line] + std::min(point.column, end(point.line) - starts_[point.line]);
}

}  // namespace nuvrals
