#pragma once
// A fresh directory under the system's temporary folder, removed with everything in it when
// the object goes out of scope.

#include <filesystem>
#include <string>
#include <vector>

namespace nuvra_test {

class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file below the directory, bytes exactly as given.
  void write(const std::string& name, const std::string& bytes) const;
  // The bytes of a file below the directory; "" when it does not exist.
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// The bytes of a file; "" when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// The names in a directory that start with a dot: the form of every temporary file.
std::vector<std::string> hiddenNamesIn(const std::filesystem::path& directory);

// The sanitizers report faults themselves, and both programs leave their handler in charge.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kFaultsReportedBySanitizer = true;
#else
inline constexpr bool kFaultsReportedBySanitizer = false;
#endif

}  // namespace nuvra_test
