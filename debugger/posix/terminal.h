#pragma once
// Standard input's settings while the debugger runs, and their return on every way out.
//
// On a terminal, keys are read one at a time without echo (the signal keys keep working); a
// typed reply is an ordinary edited line with echo. On a terminal, pipe, FIFO or socket, SIGIO
// raises a flag when input arrives, so a glance at the keyboard can skip the system call. The
// open file is shared with the shell, so everything set here is given back when the object
// ends and on every signal whose default action ends the process (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGXCPU, the faults, the real-time signals, ...), which
// then ends the process with that default action (exit status 128 + signal). A signal the
// parent ignored stays ignored. Ctrl-Z gives the settings back before the process stops and
// takes them again when it continues.
//
// One Terminal at a time: the signal handlers work on process-wide state.

#include <atomic>
#include <csignal>

namespace nuvradbg {

class Terminal {
 public:
  explicit Terminal(int inputFd);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool isTerminal() const;
  // True when SIGIO tells of arriving input, so that inputFlag() can be trusted.
  bool signalsInput() const;

  // A terminal only: an edited line with echo (for a reply), or single keys without echo.
  void lineMode();
  void keyMode();

  // Non-zero once input may have arrived: set by the signal handler, cleared by the reader
  // right before it reads.
  static std::atomic<int>& inputFlag();
};

// poll() on one descriptor: readable (or at its end) now, without waiting.
bool readableNow(int fd);
// Blocks until the descriptor is readable or at its end, or until `timeoutMs` milliseconds have
// passed (-1: no limit); false on a time-out or an error.
bool waitReadable(int fd, int timeoutMs = -1);

}  // namespace nuvradbg
