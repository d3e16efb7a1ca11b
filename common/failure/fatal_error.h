#pragma once
// A failure that ends a run of either program (not a source error). Thrown where it happens and
// reported once, in main: the program's failure reporter prints its fixed block on the console,
// and the diagnostics line on standard error names the file concerned and what went wrong.

#include <stdexcept>
#include <string>
#include <utility>

namespace nuvra {

enum class FailureKind { OutOfLimits, OutOfMemory, FileNotFound, Unexpected };

// Which input a failure concerns, for a block that words it by the input (a missing program
// file or a missing data file): the one the command line names, or a data file the program
// looks for itself. Set by the code that knows which input it opens.
enum class InputKind { CommandLine, Data };

// Codes printed in the failure blocks; exit statuses live apart, in exit_status.h.
namespace code {
inline constexpr int kInvalidArgument = 5;
inline constexpr int kOutOfLimits = 9;
inline constexpr int kOutOfMemory = 14;
inline constexpr int kInternalError = 51;  // an exception nothing in the program foresaw
inline constexpr int kFileNotFound = 53;
inline constexpr int kDiskFull = 61;
inline constexpr int kReadPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kAccessDenied = 70;
inline constexpr int kFileFailure = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace code

class FatalError : public std::runtime_error {
 public:
  FatalError(FailureKind kind, int code) : std::runtime_error("fatal error"), kind_(kind), code_(code) {}
  static FatalError outOfLimits() { return {FailureKind::OutOfLimits, code::kOutOfLimits}; }
  static FatalError outOfMemory() { return {FailureKind::OutOfMemory, code::kOutOfMemory}; }
  static FatalError fileNotFound() { return {FailureKind::FileNotFound, code::kFileNotFound}; }
  static FatalError unexpected(int c) { return {FailureKind::Unexpected, c}; }
  // A failed system call on a file: OutOfMemory for ENOMEM, else Unexpected with the code that
  // failureCodeOf gives; the errno is kept for the diagnostics line.
  static FatalError fromSystem(int errnoValue, std::string subject = {});

  // The file (or other thing) the failure concerns, as the diagnostics line names it.
  FatalError& about(std::string subject) {
    subject_ = std::move(subject);
    return *this;
  }
  // A plain sentence for a failure that no system call reported.
  FatalError& because(std::string detail) {
    detail_ = std::move(detail);
    return *this;
  }
  FatalError& withSystemError(int errnoValue) {
    systemError_ = errnoValue;
    return *this;
  }
  FatalError& ofInput(InputKind input) {
    input_ = input;
    return *this;
  }

  FailureKind kind() const { return kind_; }
  int code() const { return code_; }
  const std::string& subject() const { return subject_; }
  int systemError() const { return systemError_; }  // 0 when no system call failed
  const std::string& detail() const { return detail_; }
  InputKind input() const { return input_; }  // CommandLine unless set

 private:
  FailureKind kind_;
  int code_;
  int systemError_ = 0;
  InputKind input_ = InputKind::CommandLine;
  std::string subject_;
  std::string detail_;
};

}  // namespace nuvra
