#pragma once
// Text collected for an output (a file being replaced, standard output, memory in tests) and
// handed over once it has grown past a block, so that a run writes in large pieces.

#include <charconv>
#include <cstdint>
#include <string>

#include "common/files/output_file.h"

namespace nuvrasim {

// The decimal digits of `n`, appended without building a string of their own.
inline void appendDecimal(std::string& out, std::uint64_t n) {
  char digits[20];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

class CollectedOutput {
 public:
  explicit CollectedOutput(nuvra::OutputFile& output) : output_(output) { text_.reserve(kBlock + kBlock / 4); }
  std::string& text() { return text_; }
  void handOverWhenFull() {
    if (text_.size() >= kBlock) handOver();
  }
  void handOver() {
    if (text_.empty()) return;
    output_.write(text_);
    text_.clear();
  }

 private:
  static constexpr std::size_t kBlock = 64 * 1024;
  nuvra::OutputFile& output_;
  std::string text_;
};

}  // namespace nuvrasim
