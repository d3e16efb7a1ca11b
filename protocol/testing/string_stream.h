#pragma once
// The message channel in memory, for tests and the fuzz target: a source handing out a string in
// blocks of a chosen size (so messages split across reads are exercised), a sink collecting
// what is written, and a sink that refuses every write.

#include <algorithm>
#include <cstring>
#include <string>

#include "protocol/messages/byte_stream.h"

namespace nuvra::protocol {

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes, std::size_t block = 65536) : bytes_(std::move(bytes)), block_(block) {}
  std::size_t read(char* buffer, std::size_t size) override {
    const std::size_t taken = std::min({size, block_, bytes_.size() - next_});
    std::memcpy(buffer, bytes_.data() + next_, taken);
    next_ += taken;
    return taken;
  }

 private:
  std::string bytes_;
  std::size_t block_;
  std::size_t next_ = 0;
};

class StringSink : public ByteSink {
 public:
  bool write(std::string_view bytes) override {
    written.append(bytes);
    return true;
  }
  std::string written;
};

class RefusingSink : public ByteSink {
 public:
  bool write(std::string_view) override { return false; }
};

}  // namespace nuvra::protocol
