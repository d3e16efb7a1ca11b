#pragma once
// An output that keeps what it is given, and how many pieces it came in.

#include <string>
#include <string_view>

#include "simulator/run/collected_output.h"

namespace nuvrasim {

class MemorySink : public nuvra::OutputFile {
 public:
  void write(std::string_view bytes) override {
    text += bytes;
    ++writes;
  }
  void close() override {}
  std::string text;
  int writes = 0;
};

}  // namespace nuvrasim
