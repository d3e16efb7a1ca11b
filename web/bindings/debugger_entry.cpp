// The debugger's entry points: one PageDebugger at a time, its answers through the exchange.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "debugger/session/session.h"
#include "web/bindings/exchange.h"
#include "web/programs/page_debugger.h"

namespace nuvra_web {
namespace {

using nuvradbg::SessionStatus;

// Input slots of the calls below.
constexpr int kTextSlot = 0;
constexpr int kProgramSlot = 1;
constexpr int kSourceSlot = 2;
constexpr int kListingSlot = 3;
constexpr int kValueSlot = 1;

// The session's codes for the page (web/page/debugger.js).
int codeOf(SessionStatus status) {
  switch (status) {
    case SessionStatus::AwaitingKey:
      return 0;
    case SessionStatus::AwaitingReply:
      return 1;
    case SessionStatus::Running:
      return 2;
    case SessionStatus::Ended:
      return 3;
  }
  return 3;
}

std::unique_ptr<PageDebugger> current;

int answer() {
  setResults(current->takeOutput());
  return codeOf(current->status());
}

}  // namespace
}  // namespace nuvra_web

using nuvra_web::current;

// Starts `nuvradbg NAME` (NAME in input slot 0) on the .coe bytes in slot 1, stored as the file
// that name opens; slot 2 holds the source it was assembled from and slot 3 its listing log
// (either may be empty). Each call returns the session's code (0 awaiting a key, 1 awaiting a
// reply, 2 running, 3 ended) and leaves as results the console text and the standard-error text
// it produced.
extern "C" EMSCRIPTEN_KEEPALIVE int nuvra_debug_start() {
  using nuvra_web::input;
  current = std::make_unique<nuvra_web::PageDebugger>(input(nuvra_web::kTextSlot), input(nuvra_web::kProgramSlot),
                                                      input(nuvra_web::kSourceSlot), input(nuvra_web::kListingSlot));
  return nuvra_web::answer();
}

// The breakpoints: each byte of slot 0 an address.
extern "C" EMSCRIPTEN_KEEPALIVE int nuvra_debug_breakpoints() {
  if (!current) return 3;
  current->setBreakpoints(nuvra_web::input(nuvra_web::kTextSlot));
  return nuvra_web::answer();
}

// Step over (0) or step out (1) from the step awaiting its key.
extern "C" EMSCRIPTEN_KEEPALIVE int nuvra_debug_move(int motion) {
  if (!current) return 3;
  current->move(motion == 0 ? nuvradbg::SessionMotion::StepOver : nuvradbg::SessionMotion::StepOut);
  return nuvra_web::answer();
}

// The register or flag named in slot 0 set to the value in slot 1; -1 (nothing changed, no
// results) where it is refused.
extern "C" EMSCRIPTEN_KEEPALIVE int nuvra_debug_edit() {
  if (!current) return 3;
  if (!current->edit(nuvra_web::input(nuvra_web::kTextSlot), nuvra_web::input(nuvra_web::kValueSlot))) return -1;
  return nuvra_web::answer();
}

// Results: the call depth and the frames (PageDebugger::view).
extern "C" EMSCRIPTEN_KEEPALIVE void nuvra_debug_view() {
  nuvra_web::setResults(current ? current->view() : std::vector<std::string>{});
}

// Results: the source line of each of the 256 addresses.
extern "C" EMSCRIPTEN_KEEPALIVE void nuvra_debug_lines() {
  nuvra_web::setResults(current ? current->lines() : std::vector<std::string>{});
}

// Queues the key in slot 0 (its bytes, letters as typed); nuvra_debug_proceed hands it over.
extern "C" EMSCRIPTEN_KEEPALIVE void nuvra_debug_type() {
  if (current) current->type(nuvra_web::input(nuvra_web::kTextSlot));
}

extern "C" EMSCRIPTEN_KEEPALIVE int nuvra_debug_proceed(double maxSteps) {
  if (!current) return 3;
  current->proceed(static_cast<std::uint64_t>(maxSteps));
  return nuvra_web::answer();
}

// The line in slot 0, typed at the INPUT prompt.
extern "C" EMSCRIPTEN_KEEPALIVE int nuvra_debug_reply() {
  if (!current) return 3;
  current->reply(nuvra_web::input(nuvra_web::kTextSlot));
  return nuvra_web::answer();
}

extern "C" EMSCRIPTEN_KEEPALIVE int nuvra_debug_exit_status() { return current ? current->exitStatus() : 0; }

// Steps executed so far (a double, exact up to 2^53).
extern "C" EMSCRIPTEN_KEEPALIVE double nuvra_debug_steps() { return current ? current->steps() : 0; }
