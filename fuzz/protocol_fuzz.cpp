// libFuzzer target: the message reader of the protocol front ends on arbitrary bytes, read in
// blocks whose size the first byte chooses, every message classified as JSON-RPC.
//
// What a peer may rely on: the reader ends on any input (each call takes bytes or reports the
// end), a message it returns reads back as the same JSON text once written, and a bad header or body
// never stops it from reading the messages after it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "protocol/messages/json_rpc.h"
#include "protocol/messages/message_reader.h"
#include "protocol/messages/message_writer.h"
#include "protocol/testing/string_stream.h"

namespace {

using nuvra::protocol::IncomingMessage;

[[noreturn]] void broken(const char* invariant) {
  std::fprintf(stderr, "Invariant broken: %s\n", invariant);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t block = 1 + data[0] % 64;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  nuvra::protocol::StringSource source(input, block);
  nuvra::protocol::MessageReader reader(source, 4096);
  // Each message takes at least its blank line, so there are no more of them than bytes.
  for (std::size_t calls = 0;; ++calls) {
    if (calls > input.size() + 1) broken("more messages than bytes");
    const IncomingMessage message = reader.next();
    if (message.kind == IncomingMessage::Kind::End) break;
    if (message.kind != IncomingMessage::Kind::Message) {
      if (message.problem.empty()) broken("a refused message without its reason");
      continue;
    }
    (void)nuvra::protocol::classify(message.body);
    nuvra::protocol::StringSource again(nuvra::protocol::framedMessage(message.body));
    const IncomingMessage reread = nuvra::protocol::MessageReader(again).next();
    if (reread.kind != IncomingMessage::Kind::Message || reread.body.dump() != message.body.dump()) {
      broken("a message read does not read back the same once written");
    }
  }
  return 0;
}
