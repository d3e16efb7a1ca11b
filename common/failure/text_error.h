#pragma once
// A failure told in a sentence that may quote any byte of the input, a NUL included. The C string
// of what() ends at the first NUL, so a diagnostics line is built from text(), which holds the
// whole sentence.

#include <memory>
#include <stdexcept>
#include <string>

namespace nuvra {

class TextError : public std::runtime_error {
 public:
  explicit TextError(const std::string& text)
      : std::runtime_error(text), text_(std::make_shared<const std::string>(text)) {}
  const std::string& text() const { return *text_; }

 private:
  std::shared_ptr<const std::string> text_;  // shared, so that copying the error cannot throw
};

}  // namespace nuvra
