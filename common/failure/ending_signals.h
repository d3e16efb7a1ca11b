#pragma once
// The signals that end a process by their default action and that a handler can catch: the
// ones a program must clean up after (its terminal settings, its temporary files) before it
// ends by the same signal.

#include <signal.h>

namespace nuvra {

// SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ,
// SIGVTALRM, SIGPROF, SIGIO, SIGABRT, the faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP,
// SIGSYS), SIGPWR, SIGSTKFLT where the system has them, and the real-time signals.
sigset_t endingSignals();

}  // namespace nuvra
