#include "protocol/messages/message_reader.h"

#include <algorithm>
#include <string_view>

#include "common/text/ascii_case.h"

namespace nuvra::protocol {
namespace {

constexpr std::size_t kBlock = 65536;

struct TooDeep {};
constexpr std::string_view kContentLength = "content-length";

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool namesContentLength(std::string_view name) {
  if (name.size() != kContentLength.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (nuvra::lowerCase(name[i]) != kContentLength[i]) return false;
  }
  return true;
}

// Decimal digits only, and no more than a size can hold.
bool decimalLength(std::string_view text, std::size_t& length) {
  if (text.empty() || text.size() > 18) return false;
  length = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    length = length * 10 + static_cast<std::size_t>(c - '0');
  }
  return true;
}

}  // namespace

bool MessageReader::fill() {
  if (ended_) return false;
  if (next_ > 0 && next_ >= buffer_.size() / 2) {
    buffer_.erase(0, next_);
    next_ = 0;
  }
  const std::size_t had = buffer_.size();
  buffer_.resize(had + kBlock);
  const std::size_t got = std::min(source_.read(buffer_.data() + had, kBlock), kBlock);
  buffer_.resize(had + got);
  ended_ = got == 0;
  return !ended_;
}

MessageReader::LineRead MessageReader::headerLine(std::string& line) {
  bool tooLong = false;
  for (;;) {
    const std::size_t end = buffer_.find('\n', next_);
    if (end != std::string::npos) {
      if (!tooLong) line.assign(buffer_, next_, end - next_);
      next_ = end + 1;
      if (tooLong || line.size() > kHeaderLineBound) return LineRead::TooLong;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return LineRead::Line;
    }
    if (buffer_.size() - next_ > kHeaderLineBound) {
      tooLong = true;  // dropped as it comes, up to its end
      next_ = buffer_.size();
    }
    if (!fill()) return LineRead::End;
  }
}

bool MessageReader::readBody(std::size_t length, std::string& body) {
  const std::size_t buffered = std::min(length, buffer_.size() - next_);
  body.assign(buffer_, next_, buffered);
  next_ += buffered;
  while (body.size() < length) {
    // Room grows with the bytes that came, not with the length a header claims: a client that
    // announces half a gigabyte and sends a byte costs no half a gigabyte.
    const std::size_t had = body.size();
    const std::size_t want = std::min(length - had, std::max(kBlock, had));
    body.resize(had + want);
    const std::size_t got = std::min(source_.read(body.data() + had, want), want);
    body.resize(had + got);
    if (got == 0) {
      ended_ = true;
      return false;
    }
  }
  return true;
}

bool MessageReader::skipBody(std::size_t length) {
  while (length > 0) {
    if (next_ == buffer_.size() && !fill()) return false;
    const std::size_t taken = std::min(length, buffer_.size() - next_);
    next_ += taken;
    length -= taken;
  }
  return true;
}

IncomingMessage MessageReader::next() {
  IncomingMessage message;
  bool lengthSeen = false;
  bool headerSeen = false;
  std::size_t length = 0;
  std::string line;
  for (;;) {
    const LineRead read = headerLine(line);
    if (read == LineRead::End) return {};
    if (read == LineRead::TooLong) {
      headerSeen = true;
      message.problem = "a header line is longer than " + std::to_string(kHeaderLineBound) + " bytes";
      continue;
    }
    if (line.empty()) {
      if (!headerSeen) continue;  // blank lines between messages
      break;
    }
    headerSeen = true;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
      message.problem = "a header line has no colon";
      continue;
    }
    if (!namesContentLength(trimmed(std::string_view(line).substr(0, colon)))) continue;
    std::size_t value = 0;
    if (!decimalLength(trimmed(std::string_view(line).substr(colon + 1)), value) || (lengthSeen && value != length)) {
      message.problem = "the Content-Length header is not one decimal number";
      continue;
    }
    lengthSeen = true;
    length = value;
  }
  if (!message.problem.empty() || !lengthSeen) {
    if (message.problem.empty()) message.problem = "the header has no Content-Length";
    message.kind = IncomingMessage::Kind::BadHeader;
    return message;
  }
  if (length > bodyBound_) {
    if (!skipBody(length)) return {};
    message.kind = IncomingMessage::Kind::TooLarge;
    message.problem = "the message is longer than " + std::to_string(bodyBound_) + " bytes";
    return message;
  }
  std::string body;
  if (!readBody(length, body)) return {};
  try {
    message.body = nlohmann::json::parse(body, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
      if (depth >= kDepthBound) throw TooDeep();  // the outermost level is depth 0
      return true;
    });
    message.kind = IncomingMessage::Kind::Message;
  } catch (const TooDeep&) {
    message.kind = IncomingMessage::Kind::NotJson;
    message.problem = "the message nests arrays and objects deeper than " + std::to_string(kDepthBound) + " levels";
  } catch (const nlohmann::json::exception& error) {  // a syntax error, or a number too large to hold
    message.kind = IncomingMessage::Kind::NotJson;
    message.problem = error.what();
  }
  return message;
}

}  // namespace nuvra::protocol
