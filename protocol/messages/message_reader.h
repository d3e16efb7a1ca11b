#pragma once
// Messages framed as the language server and debug adapter protocols frame them: header lines
// ended by CR LF (a bare LF is taken too), a blank line, then exactly Content-Length bytes of
// JSON. The reader never fails on what it receives: a header block without a usable
// Content-Length is skipped up to its blank line, a body that is no JSON or is too large comes
// back as such, and the caller answers or ignores it as its protocol says.

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "protocol/messages/byte_stream.h"

namespace nuvra::protocol {

struct IncomingMessage {
  enum class Kind {
    Message,    // `body` holds the parsed JSON
    NotJson,    // the body was read whole but is no JSON text, or nests too deep; `problem` says why
    TooLarge,   // Content-Length over the reader's bound; the body was skipped
    BadHeader,  // a header block without a usable Content-Length, skipped; `problem` says why
    End,        // the input ended (within a message, too: the part read is dropped)
  };
  Kind kind = Kind::End;
  nlohmann::json body;
  std::string problem;
};

class MessageReader {
 public:
  // The longest body taken by default: room for the largest document a client may send.
  static constexpr std::size_t kDefaultBodyBound = std::size_t{512} << 20;
  // A header line longer than this is no header; the block it is in is skipped.
  static constexpr std::size_t kHeaderLineBound = 4096;
  // Arrays and objects within each other deeper than this are refused: no protocol message
  // nests so deep, and copying or comparing JSON goes down its levels on the stack.
  static constexpr int kDepthBound = 64;

  explicit MessageReader(ByteSource& source, std::size_t bodyBound = kDefaultBodyBound)
      : source_(source), bodyBound_(bodyBound) {}

  IncomingMessage next();

 private:
  enum class LineRead { Line, TooLong, End };
  LineRead headerLine(std::string& line);
  bool fill();
  bool readBody(std::size_t length, std::string& body);
  bool skipBody(std::size_t length);

  ByteSource& source_;
  std::size_t bodyBound_;
  std::string buffer_;
  std::size_t next_ = 0;
  bool ended_ = false;
};

}  // namespace nuvra::protocol
