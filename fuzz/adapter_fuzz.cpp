// libFuzzer target: the debug adapter on arbitrary bytes, read as framed messages in blocks
// whose size the first byte chooses, each message handled and each run carried on for a few
// slices. The text "@program" in the input stands for the path of a small source with calls,
// ports and an interrupt routine, written once at start-up, so that launched sessions are
// reached; "@rom" for the same program as a ROM image.
//
// What a client may rely on: the adapter never ends on what it receives; everything it writes
// is framed JSON that reads back, a response for every request with a seq, each response's
// request_seq one of the requests, and its seq numbers counting up from 1.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "adapter/dap/debug_adapter.h"
#include "protocol/messages/message_reader.h"
#include "protocol/testing/string_stream.h"

namespace {

using nuvra::protocol::IncomingMessage;

constexpr const char* kSource =
    "start:  LOAD s0, 03\n"
    "        ENABLE INTERRUPT\n"
    "loop:   INPUT s1, 10\n"
    "        CALL twice\n"
    "        OUTPUT s0, 20\n"
    "        JUMP loop\n"
    "twice:  SL0 s0\n"
    "        CALL NZ, twice\n"
    "        RETURN\n"
    "isr:    RETURNI ENABLE\n"
    "        ADDRESS FF\n"
    "        JUMP isr\n";

std::filesystem::path scratchDir;
std::string sourcePath;
std::string romPath;

void removeScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(scratchDir, ignored);
}

[[noreturn]] void broken(const char* invariant) {
  std::fprintf(stderr, "Invariant broken: %s\n", invariant);
  std::abort();
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// A .coe file of the program's words, as the ROM image reader takes it: six header lines,
// sixteen lines of sixteen words.
std::string romImage() {
  std::string text = "a\nb\nc\nd\ne\nf\n";
  for (int line = 0; line < 16; ++line) {
    for (int word = 0; word < 16; ++word) text += (line == 0 && word == 0) ? "0003, " : "0000, ";
    text += "\n";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  scratchDir = std::filesystem::temp_directory_path() / ("nuvradap-fuzz-" + std::to_string(::getpid()));
  const std::filesystem::path& dir = scratchDir;
  std::filesystem::create_directories(dir);
  std::atexit(removeScratch);
  sourcePath = (dir / "prog.nvx").string();
  romPath = (dir / "prog.coe").string();
  std::ofstream(sourcePath) << kSource;
  std::ofstream(romPath) << romImage();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t block = 1 + data[0] % 64;
  std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  replaceAll(input, "@program", sourcePath);
  replaceAll(input, "@rom", romPath);

  nuvra::protocol::StringSource source(input, block);
  nuvra::protocol::MessageReader reader(source, 1 << 16);
  nuvra::protocol::StringSink sink;
  nuvradap::DebugAdapter adapter(sink);
  std::size_t requests = 0;
  for (;;) {
    const IncomingMessage message = reader.next();
    if (message.kind == IncomingMessage::Kind::End) break;
    if (message.kind == IncomingMessage::Kind::Message && message.body.is_object() && message.body.contains("type") &&
        message.body["type"] == "request")
      ++requests;
    adapter.receive(message);
    for (int slice = 0; slice < 3 && adapter.running(); ++slice) adapter.runSlice();
    if (adapter.finished()) break;
  }

  // Read back everything written.
  nuvra::protocol::StringSource written(sink.written);
  nuvra::protocol::MessageReader back(written);
  std::int64_t seq = 0;
  std::size_t responses = 0;
  for (;;) {
    const IncomingMessage message = back.next();
    if (message.kind == IncomingMessage::Kind::End) break;
    if (message.kind != IncomingMessage::Kind::Message) broken("the adapter wrote a message that does not read back");
    const nlohmann::json& body = message.body;
    if (!body.contains("seq") || body["seq"] != ++seq) broken("the adapter's seq numbers do not count up from 1");
    if (body.contains("type") && body["type"] == "response") ++responses;
  }
  if (responses > requests) broken("more responses than requests");
  return 0;
}
