// libFuzzer target: the language server on arbitrary bytes from its client, read in blocks whose
// size the first byte chooses, up to the end of the input or exit.
//
// What an editor may rely on: the server ends on any input with status 0 or 1, and everything it
// writes is a sequence of well-formed messages of JSON, whatever documents, positions and
// parameters it was sent.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "language_server/server/language_server.h"
#include "protocol/messages/message_reader.h"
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
  nuvra::protocol::StringSource source(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), block);
  nuvra::protocol::StringSink sink;
  const int status = nuvrals::serve(source, sink, [](std::string_view) {});
  if (status != 0 && status != 1) broken("an exit status other than 0 and 1");
  nuvra::protocol::StringSource written(sink.written);
  nuvra::protocol::MessageReader reader(written);
  for (IncomingMessage message = reader.next(); message.kind != IncomingMessage::Kind::End; message = reader.next()) {
    if (message.kind != IncomingMessage::Kind::Message) broken("the server wrote something that is no message");
    if (!message.body.is_object() || message.body.value("jsonrpc", "") != "2.0")
      broken("a message without jsonrpc 2.0");
  }
  return 0;
}
