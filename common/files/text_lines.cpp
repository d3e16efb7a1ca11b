#include "common/files/text_lines.h"

#include "common/failure/fatal_error.h"
#include "common/text/line_bound.h"

namespace nuvra {

std::optional<std::string> TextLines::readLine() {
  if (position_ >= text_.size()) return std::nullopt;
  std::size_t end = text_.find('\n', position_);
  const bool ended = end != std::string::npos;
  if (!ended) end = text_.size();
  std::string line = text_.substr(position_, end - position_);
  position_ = ended ? end + 1 : end;
  if (ended && !line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kLineBound) throw FatalError::outOfMemory();
  return line;
}

}  // namespace nuvra
