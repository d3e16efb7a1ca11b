// The language server from a didChange to its publishDiagnostics, in process: the message
// framed as bytes, read, parsed, the document changed and assembled again, the diagnostics
// written as a framed message. The document is the largest the assembler takes, 599 lines of
// 80 characters: 99 CONSTANTs, 256 instructions, the rest comment lines; every line padded to 80
// characters with a comment. The median of the repetitions is the figure.

#include <benchmark/benchmark.h>

#include <string>

#include "language_server/server/language_server.h"
#include "protocol/messages/message_reader.h"
#include "protocol/messages/message_writer.h"
#include "protocol/testing/string_stream.h"

namespace {

using nlohmann::json;

constexpr std::size_t kLines = 599;
constexpr std::size_t kWidth = 80;

std::string paddedLine(std::string line) {
  line += " ;";
  while (line.size() < kWidth) line += static_cast<char>('a' + line.size() % 26);
  return line + "\n";
}

std::string largestDocument() {
  std::string text;
  std::size_t lines = 0;
  for (int i = 0; i < 99; ++i, ++lines) text += paddedLine("CONSTANT k" + std::to_string(i) + ", 3C");
  for (int i = 0; i < 256; ++i, ++lines) {
    const std::string label = "row" + std::to_string(i);
    text += paddedLine(label + ": " + (i % 2 == 0 ? "ADD s1, k" + std::to_string(i % 99) : "JUMP NZ, row0"));
  }
  for (; lines < kLines; ++lines) text += paddedLine("");
  return text;
}

std::string framed(const json& message) { return nuvra::protocol::framedMessage(message); }

// A server with the document open, and the bytes of the changes it is given in turn.
struct Session {
  nuvra::protocol::StringSink sink;
  nuvrals::LanguageServer server{sink, [](std::string_view) {}};

  Session() {
    deliver(framed(
        {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", json::object()}}}}));
    deliver(
        framed({{"jsonrpc", "2.0"},
                {"method", "textDocument/didOpen"},
                {"params",
                 {{"textDocument",
                   {{"uri", "file:///b.nvx"}, {"languageId", "nvx"}, {"version", 1}, {"text", largestDocument()}}}}}}));
    sink.written.clear();
  }
  void deliver(std::string bytes) {
    nuvra::protocol::StringSource source(std::move(bytes));
    nuvra::protocol::MessageReader reader(source);
    server.receive(reader.next());
  }
};

// One character typed into a comment in the middle of the document, and taken back.
void BM_DidChangeIncrementalToDiagnostics(benchmark::State& state) {
  Session session;
  long version = 2;
  const auto change = [&](std::size_t start, std::size_t end, const char* text) {
    const json range = {{"start", {{"line", 300}, {"character", start}}}, {"end", {{"line", 300}, {"character", end}}}};
    return framed({{"jsonrpc", "2.0"},
                   {"method", "textDocument/didChange"},
                   {"params",
                    {{"textDocument", {{"uri", "file:///b.nvx"}, {"version", version++}}},
                     {"contentChanges", {{{"range", range}, {"text", text}}}}}}});
  };
  for (auto _ : state) {
    session.deliver(change(40, 40, "x"));
    session.deliver(change(40, 41, ""));
    benchmark::DoNotOptimize(session.sink.written.data());
    if (session.sink.written.find("publishDiagnostics") == std::string::npos) state.SkipWithError("nothing published");
    session.sink.written.clear();
  }
  state.SetItemsProcessed(2 * state.iterations());  // each item one change and its diagnostics
}
BENCHMARK(BM_DidChangeIncrementalToDiagnostics)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The whole document sent again, as a client of full synchronisation does on each change.
void BM_DidChangeFullToDiagnostics(benchmark::State& state) {
  Session session;
  const std::string text = largestDocument();
  long version = 2;
  for (auto _ : state) {
    session.deliver(framed({{"jsonrpc", "2.0"},
                            {"method", "textDocument/didChange"},
                            {"params",
                             {{"textDocument", {{"uri", "file:///b.nvx"}, {"version", version++}}},
                              {"contentChanges", {{{"text", text}}}}}}}));
    benchmark::DoNotOptimize(session.sink.written.data());
    session.sink.written.clear();
  }
}
BENCHMARK(BM_DidChangeFullToDiagnostics)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The semantic tokens of the whole document, as an editor asks for them after each change: every
// operand that names a label or constant looked up among all rows.
void BM_SemanticTokensOfTheLargestDocument(benchmark::State& state) {
  Session session;
  const std::string request = framed({{"jsonrpc", "2.0"},
                                      {"id", 2},
                                      {"method", "textDocument/semanticTokens/full"},
                                      {"params", {{"textDocument", {{"uri", "file:///b.nvx"}}}}}});
  for (auto _ : state) {
    session.deliver(request);
    benchmark::DoNotOptimize(session.sink.written.data());
    session.sink.written.clear();
  }
}
BENCHMARK(BM_SemanticTokensOfTheLargestDocument)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// A document of 10 MB, opened: diagnosed as nuvrasm would (it stops at the row limit).
void BM_DidOpenTenMegabytes(benchmark::State& state) {
  std::string text;
  while (text.size() < 10'000'000) text += paddedLine("LOAD s0, 01");
  for (auto _ : state) {
    nuvra::protocol::StringSink sink;
    nuvrals::LanguageServer server(sink, [](std::string_view) {});
    const std::string open = framed(
        {{"jsonrpc", "2.0"},
         {"method", "textDocument/didOpen"},
         {"params",
          {{"textDocument", {{"uri", "file:///b.nvx"}, {"languageId", "nvx"}, {"version", 1}, {"text", text}}}}}});
    const std::string initialize = framed(
        {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", json::object()}}}});
    nuvra::protocol::StringSource source(initialize + open);
    nuvra::protocol::MessageReader reader(source);
    server.receive(reader.next());
    server.receive(reader.next());
    benchmark::DoNotOptimize(sink.written.data());
  }
}
BENCHMARK(BM_DidOpenTenMegabytes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
