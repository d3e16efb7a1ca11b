#pragma once
// A failure of the assembler's own work (not a source error). Thrown where it happens and
// reported once, in main, by the failure reporter.

#include <stdexcept>

namespace nuvrasm {

enum class FailureKind { OutOfLimits, OutOfMemory, FileNotFound, Unexpected };

// Codes printed in the failure blocks; exit statuses live apart, in exit_status.h.
namespace code {
inline constexpr int kOutOfLimits = 9;
inline constexpr int kOutOfMemory = 14;
inline constexpr int kFileNotFound = 53;
inline constexpr int kInvalidArgument = 5;
inline constexpr int kInternalError = 51;  // an exception nothing in the program foresaw
inline constexpr int kDiskFull = 61;
inline constexpr int kReadPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kAccessDenied = 70;
inline constexpr int kFileFailure = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace code

class FatalError : public std::runtime_error {
 public:
  FatalError(FailureKind kind, int code) : std::runtime_error("nuvrasm fatal error"), kind_(kind), code_(code) {}
  static FatalError outOfLimits() { return {FailureKind::OutOfLimits, code::kOutOfLimits}; }
  static FatalError outOfMemory() { return {FailureKind::OutOfMemory, code::kOutOfMemory}; }
  static FatalError fileNotFound() { return {FailureKind::FileNotFound, code::kFileNotFound}; }
  static FatalError unexpected(int c) { return {FailureKind::Unexpected, c}; }

  FailureKind kind() const { return kind_; }
  int code() const { return code_; }

 private:
  FailureKind kind_;
  int code_;
};

}  // namespace nuvrasm
