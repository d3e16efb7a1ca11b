#pragma once
// A command line, stimulus file or listing that the run cannot go on with: reported as one line
// "nuvrasim: TEXT" on standard error, exit status 2, and nothing is run. Errors in the command
// line's own syntax also point to --help.

#include <string>

#include "common/failure/text_error.h"

namespace nuvrasim {

class UsageError : public nuvra::TextError {
 public:
  enum class Hint { None, TryHelp };
  explicit UsageError(const std::string& text, Hint hint = Hint::None) : TextError(text), hint_(hint) {}
  bool pointsToHelp() const { return hint_ == Hint::TryHelp; }

 private:
  Hint hint_;
};

}  // namespace nuvrasim
