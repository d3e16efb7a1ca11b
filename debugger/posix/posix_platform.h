#pragma once
// The Platform on POSIX descriptors: keys, replies and console text on the given input and output
// (standard input and output for the real program), the .coe file from the file system.
//
// Output is kept in memory and written out before every wait for a key or a reply, before each
// diagnostics line, when 0.1 s has passed since the last write-out (so progress dots reach the
// user while the loop runs), and when it grows large. A glance at the keyboard that finds nothing makes no system call once the
// hint says that no input came (see Terminal). A console that is only busy is waited for; one
// that fails is thrown as Unexpected about "standard output", once: the failure block is still
// tried, and a failure of that is dropped. On a terminal, what could drive it (control bytes,
// C1 controls, bytes that are no character) is shown as "?".
//
// On a terminal a key sequence that is not complete within 50 ms of reading its last byte ends
// there, as terminal programs time escape sequences: a lone Esc is a key of its own, and the key
// typed after it acts. A glance holds such a sequence and looks at it again until its time is up;
// a wait for a key waits for its next byte only that long. Pipes and files have no such time.

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/console/console_buffer.h"
#include "common/files/input_buffer.h"
#include "debugger/platform/platform.h"
#include "debugger/posix/key_decoder.h"
#include "debugger/posix/terminal.h"

namespace nuvradbg {

class PosixPlatform : public Platform {
 public:
  // Diagnostics lines go to errorFd.
  PosixPlatform(int inputFd, int outputFd, int errorFd = 2);
  ~PosixPlatform() override;
  PosixPlatform(const PosixPlatform&) = delete;
  PosixPlatform& operator=(const PosixPlatform&) = delete;

  void write(std::string_view text) override;
  void writeDiagnostic(std::string_view line) override;
  std::optional<std::string> waitKey() override;
  std::optional<std::string> pollKey() override;
  std::optional<std::string> readReply() override;
  PromptLineEnd promptLineEnd() const override { return PromptLineEnd::ByFrontEnd; }
  bool exists(const std::string& name) override;
  std::unique_ptr<nuvra::LineReader> openProgram(const std::string& name) override;

  // Writes out what is kept in memory.
  void flush() override;

  static constexpr std::size_t kFlushSize = 65536;
  static constexpr long long kFlushIntervalNs = 100'000'000;
  static constexpr long long kSequenceTimeoutNs = 50'000'000;

 private:
  KeyScan scanBuffered() const;
  bool keyBuffered() const;
  bool sequencePending() const;
  long long sequenceTimeLeftNs() const;
  void endStaleSequence();
  std::string takeKey();
  void readKeys(bool mayWait);
  void updateHint();
  void setHint(int value);
  std::optional<nuvra::InputBuffer::Line> readTypedLine();
  bool flushIsDue() const;
  void consoleFailed(int error);

  int inputFd_;
  int errorFd_;
  Terminal terminal_;
  bool regularInput_;  // a regular file: its bytes can always be read at once
  nuvra::InputBuffer keys_;
  nuvra::ConsoleBuffer console_;
  timespec lastFlush_{};
  long long flushInterval_;        // nanoseconds
  timespec lastKeyByte_{};         // when the keyboard's last bytes were read
  long long sequenceTimeout_;      // nanoseconds, as the clock measures them
  std::size_t endedSequence_ = 0;  // a sequence whose time ran out: its length, one key
  bool consoleFailed_ = false;
};

}  // namespace nuvradbg
