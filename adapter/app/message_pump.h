#pragma once
// Messages read from a descriptor on a thread of their own, so that the adapter can run a
// program in slices and still take a pause or a disconnect between two of them. Between
// requests nothing spins: take(wait) sleeps on a condition until a message or the end comes.

#include <memory>
#include <optional>

#include "protocol/messages/message_reader.h"

namespace nuvradap {

class MessagePump {
 public:
  // Starts reading `descriptor` at once.
  explicit MessagePump(int descriptor);
  // The reading thread may stay blocked in a read: it is left to end with the process.
  ~MessagePump();
  MessagePump(const MessagePump&) = delete;
  MessagePump& operator=(const MessagePump&) = delete;

  // The next message in arrival order (Kind::End once the input has ended, again on every
  // later call); with `wait` false, nullopt when none has come yet.
  std::optional<nuvra::protocol::IncomingMessage> take(bool wait);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace nuvradap
