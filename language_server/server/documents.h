#pragma once
// The documents the client has open, each with its version and the analysis of its current
// text, made anew on every change. Changes come whole or as ranges in the client's units.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "language_server/ide/analysis.h"
#include "language_server/server/position_encoding.h"

namespace nuvrals {

struct Document {
  std::int64_t version = 0;
  std::unique_ptr<Analysis> analysis;
};

// One change: the text that replaces the range, or the whole text when there is no range. The
// range's points are in the client's units.
struct DocumentChange {
  bool whole = true;
  TextPoint start;
  TextPoint end;
  std::string text;
};

class Documents {
 public:
  explicit Documents(PositionEncoding encoding = PositionEncoding::Utf16) : encoding_(encoding) {}
  void setEncoding(PositionEncoding encoding) { encoding_ = encoding; }

  const Document& open(const std::string& uri, std::int64_t version, std::string text);
  // Applies the changes in order; nullptr for a document that is not open.
  const Document* change(const std::string& uri, std::int64_t version, std::vector<DocumentChange> changes);
  // False when it was not open.
  bool close(const std::string& uri) { return documents_.erase(uri) > 0; }
  const Document* find(const std::string& uri) const;

  // A point in the client's units turned into this layer's bytes, and back.
  TextPoint bytePoint(const LineIndex& lines, TextPoint clientPoint) const;
  TextPoint clientPoint(const LineIndex& lines, TextPoint bytePoint) const;
  PositionEncoding encoding() const { return encoding_; }

 private:
  PositionEncoding encoding_;
  std::map<std::string, Document> documents_;
};

}  // namespace nuvrals
