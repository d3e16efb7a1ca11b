#include "adapter/app/message_pump.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "protocol/posix/descriptor_stream.h"

namespace nuvradap {

using nuvra::protocol::IncomingMessage;

struct MessagePump::Shared {
  explicit Shared(int descriptor) : source(descriptor), reader(source) {}
  nuvra::protocol::DescriptorSource source;
  nuvra::protocol::MessageReader reader;
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<IncomingMessage> messages;
  bool ended = false;
};

MessagePump::MessagePump(int descriptor) : shared_(std::make_shared<Shared>(descriptor)) {
  std::thread([shared = shared_] {
    for (;;) {
      IncomingMessage message = shared->reader.next();
      const bool end = message.kind == IncomingMessage::Kind::End;
      {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        if (end)
          shared->ended = true;
        else
          shared->messages.push_back(std::move(message));
      }
      shared->arrived.notify_one();
      if (end) return;
    }
  }).detach();
}

MessagePump::~MessagePump() = default;

std::optional<IncomingMessage> MessagePump::take(bool wait) {
  std::unique_lock<std::mutex> lock(shared_->mutex);
  if (wait) shared_->arrived.wait(lock, [this] { return !shared_->messages.empty() || shared_->ended; });
  if (!shared_->messages.empty()) {
    IncomingMessage message = std::move(shared_->messages.front());
    shared_->messages.pop_front();
    return message;
  }
  if (shared_->ended) return IncomingMessage{};
  return std::nullopt;
}

}  // namespace nuvradap
