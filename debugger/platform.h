#pragma once
// The debugger's only door to the outside world: console output, the keyboard, the typed port
// replies and the .coe file. The loop and the instruction groups never touch std::cout or file
// descriptors; tests use a scripted implementation. Failures are thrown as FatalError.

#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace nuvradbg {

class LineReader {
 public:
  virtual ~LineReader() = default;
  // The next line without its line end (a carriage return before the line feed is dropped),
  // or nullopt at the end of the file. A line beyond the length bound throws OutOfMemory.
  virtual std::optional<std::string> readLine() = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Console text; lines end in "\n".
  virtual void write(std::string_view text) = 0;
  void writeLine(std::string_view line) {
    write(line);
    write("\n");
  }

  // Writes out all console text written so far. A console that cannot take it throws a
  // FatalError: a run whose last lines are lost is no complete run.
  virtual void flush() {}

  // One diagnostics line on standard error, for editors and build tools; the line feed is added
  // by the platform. A standard error that cannot be written changes nothing else.
  virtual void writeDiagnostic(std::string_view line) = 0;

  // Waits for the next key (its bytes, letters as typed); nullopt when the input has ended.
  // Everything written before is flushed first.
  virtual std::optional<std::string> waitKey() = 0;
  // A glance without waiting: the key whose bytes are already there, or nullopt.
  virtual std::optional<std::string> pollKey() = 0;
  // Reads one port reply line after the prompt has been written, and leaves the console at
  // the start of a new line. nullopt when the input has ended (the prompt line is ended
  // first). A reply beyond the length bound throws OutOfMemory, also after ending the line.
  virtual std::optional<std::string> readReply() = 0;

  // Continuous mode glances at the keyboard once per step. This inline test lets the loop skip
  // pollKey, without a virtual call or a system call, while the platform knows that no key can
  // be waiting. Without a hint every glance calls pollKey.
  bool keyMayBeWaiting() const { return keyHint_ == nullptr || *keyHint_ != 0; }
  // The flag behind that test, for a loop that glances many times in a row and keeps the
  // reference: non-zero while a key may be waiting; a flag that is always set when the platform
  // gives no hint. An implementation sets keyHint_ once, when it is made.
  const volatile std::sig_atomic_t& keyHint() const { return keyHint_ != nullptr ? *keyHint_ : kNoHint; }

  virtual bool exists(const std::string& name) = 0;
  // Opens the .coe file; a missing file throws FileNotFound, other failures Unexpected.
  virtual std::unique_ptr<LineReader> openProgram(const std::string& name) = 0;

 protected:
  // Set by an implementation to a flag that is non-zero while a key may be waiting (bytes
  // buffered, or a signal told of arriving input).
  const volatile std::sig_atomic_t* keyHint_ = nullptr;

 private:
  static inline const volatile std::sig_atomic_t kNoHint = 1;
};

}  // namespace nuvradbg
