#include "debugger/posix/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "common/console/console_write.h"
#include "common/failure/ending_signals.h"

namespace nuvradbg {

namespace {

// Process-wide, because the signal handlers need it. Written before the handlers are installed,
// or as single sig_atomic_t values, so a handler never sees a half-made change.
enum Mode : std::sig_atomic_t { kOriginal = 0, kKeys = 1, kLine = 2 };

int g_fd = -1;
termios g_settings[3];  // indexed by Mode
volatile std::sig_atomic_t g_isTerminal = 0;
volatile std::sig_atomic_t g_mode = kOriginal;     // the mode the debugger is in, kept over a stop
volatile std::sig_atomic_t g_applied = kOriginal;  // the settings known to be on the terminal now
volatile std::sig_atomic_t g_wantAsync = 0;        // SIGIO on arriving input is wanted
volatile std::sig_atomic_t g_asyncOn = 0;          // O_ASYNC is set by us right now
int g_originalOwner = 0;
std::atomic<int> g_inputFlag{0};  // lock-free: the SIGIO handler raises it

sigset_t g_endingSignals;  // made before any handler is installed
struct sigaction g_previous[NSIG];
bool g_installed[NSIG] = {};

// Every signal whose default action ends the process and that can be caught, but SIGIO, which
// has a use of its own.
void collectEndingSignals() {
  g_endingSignals = nuvra::endingSignals();
  sigdelset(&g_endingSignals, SIGIO);
}

// Everything below up to the handlers is async-signal-safe.

void setTerminal(Mode mode) {
  int result;
  while ((result = ::tcsetattr(g_fd, TCSANOW, &g_settings[mode])) != 0 && errno == EINTR) {
  }
  if (result == 0) g_applied = mode;
}

// A terminal that is not ours to control cannot tell, and counts as in the foreground.
bool inForeground() {
  const pid_t group = ::tcgetpgrp(g_fd);
  return group < 0 || group == ::getpgrp();
}

void setAsync(bool on) {
  const int flags = ::fcntl(g_fd, F_GETFL);
  if (flags < 0) return;
  if (on) {
    ::fcntl(g_fd, F_SETOWN, ::getpid());
    ::fcntl(g_fd, F_SETFL, flags | O_ASYNC);
  } else {
    ::fcntl(g_fd, F_SETFL, flags & ~O_ASYNC);
    ::fcntl(g_fd, F_SETOWN, g_originalOwner);
  }
  g_asyncOn = on ? 1 : 0;
}

// A change of the terminal from the background stops the process (SIGTTOU) unless that signal is
// blocked: a signal that ends a background job must end it. In the background the settings are
// given back only when ours are known to be on the terminal (a job stopped with Ctrl-Z gave
// them back already), so that the foreground program keeps its own.
void restoreOriginal() {
  sigset_t terminalOutput;
  sigset_t previous;
  sigemptyset(&terminalOutput);
  sigaddset(&terminalOutput, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &terminalOutput, &previous);
  setTerminal(kOriginal);
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// Leaves standard input as the debugger found it.
void giveBack() {
  if (g_isTerminal && g_mode != kOriginal && (g_applied != kOriginal || inForeground())) restoreOriginal();
  if (g_asyncOn) setAsync(false);
}

// Takes the settings again after a stop; input may have come meanwhile.
void takeAgain() {
  if (g_isTerminal && g_mode != kOriginal && inForeground()) setTerminal(static_cast<Mode>(g_mode));
  if (g_wantAsync && !g_asyncOn) setAsync(true);
  g_inputFlag = 1;
}

void setHandler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = g_endingSignals;  // one handler at a time: each gives back the same settings
  sigaddset(&action.sa_mask, SIGTSTP);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal, &action, nullptr);
}

void raiseWithDefault(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
}

void onEndingSignal(int signal) {
  giveBack();
  raiseWithDefault(signal);
  ::_exit(128 + signal);  // not reached: the default action ends the process
}

void onContinue(int) {
  const int saved = errno;
  takeAgain();
  errno = saved;
}

void onStop(int) {
  const int saved = errno;
  giveBack();
  raiseWithDefault(SIGTSTP);  // stops here until SIGCONT
  setHandler(SIGTSTP, onStop);
  takeAgain();
  errno = saved;
}

void onInput(int) { g_inputFlag = 1; }

// Only a signal left at its default action is taken: one the parent ignored stays ignored, and
// a handler set before main (a sanitizer's fault report) stays in charge. SIGIO is ours alone.
void install(int signal, void (*handler)(int)) {
  if (::sigaction(signal, nullptr, &g_previous[signal]) != 0) return;
  if (g_previous[signal].sa_handler != SIG_DFL && signal != SIGIO) return;
  setHandler(signal, handler);
  g_installed[signal] = true;
}

void uninstallAll() {
  for (int s = 1; s < NSIG; ++s) {
    if (g_installed[s]) ::sigaction(s, &g_previous[s], nullptr);
    g_installed[s] = false;
  }
}

bool suitsInputSignal(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return false;
  return S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) || ::isatty(fd);
}

}  // namespace

Terminal::Terminal(int inputFd) {
  g_fd = inputFd;
  g_inputFlag = 0;
  g_mode = kOriginal;
  g_asyncOn = 0;
  g_isTerminal = ::tcgetattr(inputFd, &g_settings[kOriginal]) == 0 ? 1 : 0;
  if (g_isTerminal) {
    g_settings[kKeys] = g_settings[kOriginal];
    g_settings[kKeys].c_lflag &= ~(ICANON | ECHO);
    g_settings[kKeys].c_cc[VMIN] = 1;
    g_settings[kKeys].c_cc[VTIME] = 0;
    g_settings[kLine] = g_settings[kOriginal];
    g_settings[kLine].c_lflag |= ICANON | ECHO;
  }
  g_wantAsync = suitsInputSignal(inputFd) ? 1 : 0;
  g_originalOwner = ::fcntl(inputFd, F_GETOWN);
  if (g_originalOwner < 0) g_originalOwner = 0;

  collectEndingSignals();
  for (int s = 1; s < NSIG; ++s) {
    if (sigismember(&g_endingSignals, s) == 1) install(s, onEndingSignal);
  }
  install(SIGTSTP, onStop);
  install(SIGCONT, onContinue);
  if (g_wantAsync) {
    install(SIGIO, onInput);
    // Already open? A signal came only for what arrives from now on, so look once.
    setAsync(true);
    g_inputFlag = 1;
  }
  keyMode();
}

Terminal::~Terminal() {
  g_wantAsync = 0;
  giveBack();
  g_mode = kOriginal;
  uninstallAll();
}

bool Terminal::isTerminal() const { return g_isTerminal != 0; }
bool Terminal::signalsInput() const { return g_wantAsync != 0; }

void Terminal::lineMode() {
  if (!g_isTerminal) return;
  g_mode = kLine;
  setTerminal(kLine);
}

void Terminal::keyMode() {
  if (!g_isTerminal) return;
  g_mode = kKeys;
  setTerminal(kKeys);
}

std::atomic<int>& Terminal::inputFlag() { return g_inputFlag; }

bool readableNow(int fd) { return nuvra::waitForEvents(fd, POLLIN, 0); }

bool waitReadable(int fd, int timeoutMs) { return nuvra::waitForEvents(fd, POLLIN, timeoutMs); }

}  // namespace nuvradbg
