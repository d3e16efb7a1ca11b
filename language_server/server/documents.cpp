#include "language_server/server/documents.h"

#include <algorithm>

namespace nuvrals {

const Document& Documents::open(const std::string& uri, std::int64_t version, std::string text) {
  Document& document = documents_[uri];
  document.version = version;
  document.analysis = std::make_unique<Analysis>(std::move(text));
  return document;
}

const Document* Documents::change(const std::string& uri, std::int64_t version, std::vector<DocumentChange> changes) {
  const auto found = documents_.find(uri);
  if (found == documents_.end()) return nullptr;
  std::string text = found->second.analysis->text();
  for (DocumentChange& change : changes) {
    if (change.whole) {
      text = std::move(change.text);
      continue;
    }
    const LineIndex lines(text);
    std::size_t start = lines.offsetOf(bytePoint(lines, change.start));
    std::size_t end = lines.offsetOf(bytePoint(lines, change.end));
    if (end < start) std::swap(start, end);
    text.replace(start, end - start, change.text);
  }
  found->second.version = version;
  found->second.analysis = std::make_unique<Analysis>(std::move(text));
  return &found->second;
}

const Document* Documents::find(const std::string& uri) const {
  const auto found = documents_.find(uri);
  return found == documents_.end() ? nullptr : &found->second;
}

TextPoint Documents::bytePoint(const LineIndex& lines, TextPoint point) const {
  if (point.line >= lines.lines()) return {lines.lines(), 0};
  return {point.line, byteAfterUnits(lines.line(point.line), point.column, encoding_)};
}

TextPoint Documents::clientPoint(const LineIndex& lines, TextPoint point) const {
  const std::string_view line = lines.line(point.line);
  return {point.line, unitsOf(line.substr(0, std::min(point.column, line.size())), encoding_)};
}

}  // namespace nuvrals
