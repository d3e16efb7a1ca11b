#pragma once
// Where a writer's bytes go: a file being replaced, standard output, or memory in tests. The
// writers collect their text and hand it over in large pieces.

#include <string>
#include <string_view>

namespace nuvrasim {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Takes all the bytes or throws.
  virtual void write(std::string_view bytes) = 0;
};

// Text collected for a sink and handed over once it has grown past a block.
class CollectedOutput {
 public:
  explicit CollectedOutput(ByteSink& sink) : sink_(sink) { text_.reserve(kBlock + kBlock / 4); }
  std::string& text() { return text_; }
  void handOverWhenFull() {
    if (text_.size() >= kBlock) handOver();
  }
  void handOver() {
    if (text_.empty()) return;
    sink_.write(text_);
    text_.clear();
  }

 private:
  static constexpr std::size_t kBlock = 64 * 1024;
  ByteSink& sink_;
  std::string text_;
};

}  // namespace nuvrasim
