/*
 * Gathers a fixed table and the system's real-time range into one signal set, built afresh on
 * every call.
 */
#include "common/failure/ending_signals.h"

namespace nuvra {
namespace {

// SIGKILL and SIGSTOP are absent because no handler can catch them.
constexpr int kEndingSignals[] = {
    SIGINT,    SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ,
    SIGVTALRM, SIGPROF, SIGIO,  SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGTRAP, SIGSYS,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

}  // namespace

sigset_t endingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signalNumber : kEndingSignals) sigaddset(&signals, signalNumber);
  // Their numbers are known only at run time.
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) sigaddset(&signals, signalNumber);
  return signals;
}

}  // namespace nuvra
