#include "simulator/posix/posix_platform.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/failure/diagnostic_line.h"
#include "common/failure/fatal_error.h"
#include "common/files/file_identity.h"
#include "common/files/input_file.h"
#include "common/files/line_file.h"
#include "common/files/replacing_output_file.h"

namespace nuvrasim {

PosixPlatform::PosixPlatform() = default;

bool PosixPlatform::exists(const std::string& name) { return nuvra::fileExists(name); }

std::unique_ptr<nuvra::LineReader> PosixPlatform::openLines(const std::string& name) {
  return nuvra::openLineFile(name);
}

std::string PosixPlatform::readText(const std::string& name) {
  const int descriptor = nuvra::openInputFile(name);
  std::string text;
  char block[64 * 1024];
  for (;;) {
    const ssize_t count = ::read(descriptor, block, sizeof block);
    if (count > 0) {
      text.append(block, static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    const int error = errno;
    ::close(descriptor);
    if (count < 0) throw nuvra::FatalError::fromSystem(error, name);
    return text;
  }
}

std::string PosixPlatform::absolutePath(const std::string& name) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(name, error);
  if (error) throw nuvra::FatalError::fromSystem(error.value(), name);
  return path.lexically_normal().string();
}

std::unique_ptr<nuvra::OutputFile> PosixPlatform::createOutput(const std::string& name) {
  return nuvra::createReplacingOutput(name);
}

StandardStream PosixPlatform::standardStreamBehind(const std::string& name) {
  const std::optional<int> stream = nuvra::standardStreamBehind(name);
  if (!stream) return StandardStream::None;
  return *stream == STDOUT_FILENO ? StandardStream::Output : StandardStream::Error;
}

std::optional<nuvra::FileIdentity> PosixPlatform::identityOf(const std::string& name) {
  return nuvra::identityOf(name);
}

void PosixPlatform::writeDiagnostic(std::string_view line) { nuvra::writeDiagnosticLine(STDERR_FILENO, line); }

// The writers collect their text in large pieces already: each is written out at once.
PosixPlatform::StandardOutput::StandardOutput() : console_(STDOUT_FILENO, 64 * 1024) {}

void PosixPlatform::StandardOutput::write(std::string_view bytes) {
  if (!console_.append(bytes) || !console_.flush())
    throw nuvra::FatalError::fromSystem(errno, std::string(nuvra::kStandardOutputName));
}

}  // namespace nuvrasim
