#pragma once
// Where a session in Continuous mode glances for a waiting key, once per step. The glance is
// an inline test of a flag that the source keeps raised while a key may be waiting: while it is
// down, a step costs no call at all, virtual or system. A source that cannot tell leaves the
// flag always raised, and every glance asks it.

#include <atomic>
#include <optional>
#include <string>

namespace nuvradbg {

// Lock-free, so that a signal handler may raise it (SIGIO on arriving input).
using KeyHint = std::atomic<int>;
static_assert(KeyHint::is_always_lock_free);

class KeySource {
 public:
  virtual ~KeySource() = default;

  // The key whose bytes are already there (letters as typed), taken; nullopt when none is
  // waiting. Never waits.
  virtual std::optional<std::string> pollKey() = 0;

  // False while the source knows that no key can be waiting, so the glance can skip pollKey.
  bool keyMayBeWaiting() const { return hint_->load(std::memory_order_relaxed) != 0; }
  // The flag behind that test, for a loop that glances at every step and keeps the reference:
  // non-zero while a key may be waiting.
  const KeyHint& keyHint() const { return *hint_; }

 protected:
  // A source that can tell sets its own flag once, when it is made; the flag must outlive it.
  void useKeyHint(const KeyHint& hint) { hint_ = &hint; }

 private:
  static inline const KeyHint kAlwaysRaised{1};
  const KeyHint* hint_ = &kAlwaysRaised;
};

}  // namespace nuvradbg
