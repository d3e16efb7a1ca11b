#pragma once
// A sink that keeps what it is given, and how many pieces it came in.

#include <string>
#include <string_view>

#include "simulator/run/byte_sink.h"

namespace nuvrasim {

class MemorySink : public ByteSink {
 public:
  void write(std::string_view bytes) override {
    text += bytes;
    ++writes;
  }
  std::string text;
  int writes = 0;
};

}  // namespace nuvrasim
