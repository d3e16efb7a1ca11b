#pragma once
// What each checking pass (1 to 3), and each of its checks of a row, tells its caller: whether
// it printed a source error block. The one way a pass reports a source error; failures that
// end the run are thrown as FatalError instead.

namespace nuvrasm {

enum class PassOutcome { Clean, SourceError };

// The outcome of several checks of one row: an error when any of them printed a block.
constexpr PassOutcome operator|(PassOutcome first, PassOutcome second) {
  return first == PassOutcome::SourceError ? first : second;
}
constexpr PassOutcome& operator|=(PassOutcome& outcome, PassOutcome next) { return outcome = outcome | next; }

}  // namespace nuvrasm
