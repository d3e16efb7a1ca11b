// The protocol edge driven as an editor drives it, in memory: every message answered as the
// protocol says, positions in the client's units, and the server going on after anything.

#include "language_server/server/language_server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/messages/message_reader.h"
#include "protocol/messages/message_writer.h"
#include "protocol/testing/string_stream.h"

namespace nuvrals {
namespace {

using nlohmann::json;
using nuvra::protocol::IncomingMessage;

// A client: sends messages one by one and reads back what the server wrote since.
class Client {
 public:
  Client() : server_(sink_, [this](std::string_view line) { log.emplace_back(line); }) {}

  std::vector<json> send(const json& message) { return sendBytes(nuvra::protocol::framedMessage(message)); }
  std::vector<json> sendBytes(const std::string& bytes) {
    nuvra::protocol::StringSource source(bytes);
    nuvra::protocol::MessageReader reader(source);
    for (IncomingMessage message = reader.next(); message.kind != IncomingMessage::Kind::End; message = reader.next()) {
      server_.receive(message);
    }
    return takeWritten();
  }
  // The response to one request.
  json request(const std::string& method, json params = json::object()) {
    const std::vector<json> written = send({{"jsonrpc", "2.0"}, {"id", ++id_}, {"method", method}, {"params", params}});
    EXPECT_EQ(written.size(), 1u) << method;
    if (written.empty()) return nullptr;
    EXPECT_EQ(written.back()["id"], id_);
    return written.back();
  }
  std::vector<json> notify(const std::string& method, json params = json::object()) {
    return send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }
  json initialize(json capabilities = json::object()) {
    const json response = request("initialize", {{"capabilities", capabilities}});
    notify("initialized");
    return response;
  }
  // didOpen, and the diagnostics it publishes.
  json open(const std::string& text, const std::string& uri = "file:///t.nvx") {
    const std::vector<json> written =
        notify("textDocument/didOpen",
               {{"textDocument", {{"uri", uri}, {"languageId", "nvx"}, {"version", 1}, {"text", text}}}});
    EXPECT_EQ(written.size(), 1u);
    return written.empty() ? json() : written[0];
  }
  json at(const std::string& method, std::size_t line, std::size_t character, json extra = json::object()) {
    extra["textDocument"] = {{"uri", "file:///t.nvx"}};
    extra["position"] = {{"line", line}, {"character", character}};
    return request(method, extra);
  }

  LanguageServer& server() { return server_; }
  std::vector<std::string> log;

 private:
  std::vector<json> takeWritten() {
    nuvra::protocol::StringSource source(std::exchange(sink_.written, {}));
    nuvra::protocol::MessageReader reader(source);
    std::vector<json> messages;
    for (IncomingMessage message = reader.next(); message.kind != IncomingMessage::Kind::End; message = reader.next()) {
      EXPECT_EQ(message.kind, IncomingMessage::Kind::Message);
      messages.push_back(message.body);
    }
    return messages;
  }

  nuvra::protocol::StringSink sink_;
  LanguageServer server_;
  int id_ = 0;
};

json range(std::size_t line, std::size_t start, std::size_t end) {
  return {{"start", {{"line", line}, {"character", start}}}, {"end", {{"line", line}, {"character", end}}}};
}

int errorCode(const json& response) { return response.contains("error") ? response["error"]["code"].get<int>() : 0; }

TEST(LanguageServer, FollowsTheLifecycle) {
  Client client;
  EXPECT_EQ(errorCode(client.request("textDocument/hover")), -32002);  // not initialized
  EXPECT_TRUE(client.notify("textDocument/didOpen", {{"textDocument", {{"uri", "u"}}}}).empty());
  const json initialized = client.initialize();
  EXPECT_EQ(initialized["result"]["capabilities"]["positionEncoding"], "utf-16");
  EXPECT_EQ(initialized["result"]["serverInfo"]["name"], "nuvrals");
  EXPECT_EQ(errorCode(client.request("initialize", {{"capabilities", json::object()}})), -32600);
  EXPECT_EQ(client.request("shutdown")["result"], nullptr);
  EXPECT_EQ(errorCode(client.request("textDocument/hover")), -32600);  // after shutdown
  EXPECT_FALSE(client.server().exited());
  client.notify("exit");
  EXPECT_TRUE(client.server().exited());
  EXPECT_EQ(client.server().exitStatus(), 0);

  Client withoutShutdown;
  withoutShutdown.initialize();
  withoutShutdown.notify("exit");
  EXPECT_TRUE(withoutShutdown.server().exited());
  EXPECT_EQ(withoutShutdown.server().exitStatus(), 1);
}

TEST(LanguageServer, ServeEndsWithTheStatusOfHowTheClientLeft) {
  const auto run = [](std::string input) {
    nuvra::protocol::StringSource source(std::move(input));
    nuvra::protocol::StringSink sink;
    return serve(source, sink, [](std::string_view) {});
  };
  const std::string initialize = nuvra::protocol::framedMessage(
      {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", json::object()}}}});
  const std::string shutdown = nuvra::protocol::framedMessage({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "shutdown"}});
  const std::string exit = nuvra::protocol::framedMessage({{"jsonrpc", "2.0"}, {"method", "exit"}});
  EXPECT_EQ(run(initialize + shutdown + exit + "trailing bytes never read"), 0);
  EXPECT_EQ(run(initialize + exit), 1);
  EXPECT_EQ(run(initialize + shutdown), 1);  // the end of the input
  EXPECT_EQ(run(""), 1);
}

TEST(LanguageServer, AnswersWhatItCannotTakeAndGoesOn) {
  Client client;
  client.initialize();
  client.open("LOAD s0, 01\n");
  struct Case {
    std::string bytes;
    int code;  // 0: no answer at all
  };
  std::string deep = R"({"jsonrpc":"2.0","id":9,"method":"textDocument/hover","params":)";
  deep.append(100'000, '[').append(100'000, ']').append("}");
  const Case cases[] = {
      {"Content-Length: 9\r\n\r\n{\"id\": 1,", -32700},  // no JSON
      {"Content-Type: x\r\n\r\n", 0},                    // a wrong header
      {nuvra::protocol::framedMessage({{"jsonrpc", "2.0"}, {"id", 5}, {"method", "no/such"}}), -32601},
      {nuvra::protocol::framedMessage({{"jsonrpc", "2.0"}, {"method", "no/such"}}), 0},  // a notification
      {nuvra::protocol::framedMessage(json::array()), -32600},
      {"Content-Length: " + std::to_string(deep.size()) + "\r\n\r\n" + deep, -32700},  // nested too deep
      {nuvra::protocol::framedMessage(
           {{"jsonrpc", "2.0"},
            {"id", 6},
            {"method", "textDocument/hover"},
            {"params",
             {{"textDocument", {{"uri", "file:///never.nvx"}}}, {"position", {{"line", 0}, {"character", 0}}}}}}),
       -32803},  // a document never opened
      {nuvra::protocol::framedMessage(
           {{"jsonrpc", "2.0"},
            {"id", 7},
            {"method", "textDocument/hover"},
            {"params", {{"textDocument", {{"uri", "file:///t.nvx"}}}, {"position", "here"}}}}),
       -32602},  // parameters of the wrong form
      {nuvra::protocol::framedMessage(
           {{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"}, {"params", {{"textDocument", 3}}}}),
       0},
  };
  for (const Case& c : cases) {
    const std::vector<json> written = client.sendBytes(c.bytes);
    if (c.code == 0) {
      EXPECT_TRUE(written.empty()) << c.bytes;
    } else {
      ASSERT_EQ(written.size(), 1u) << c.bytes;
      EXPECT_EQ(errorCode(written[0]), c.code) << c.bytes;
    }
    // And the server still answers.
    EXPECT_TRUE(client.at("textDocument/hover", 0, 1)["result"].is_object()) << c.bytes;
  }
  // Positions past the end are no place: nothing there.
  EXPECT_EQ(client.at("textDocument/hover", 40, 0)["result"], nullptr);
  EXPECT_EQ(client.at("textDocument/definition", 0, 400)["result"], nullptr);
  EXPECT_EQ(client.at("textDocument/references", 40, 0)["result"], json::array());
}

TEST(LanguageServer, RefusesPositionsBelowZeroOrNotWhole) {
  Client client;
  client.initialize();
  client.open("a: LOAD s0, 01\n  JUMP a\n");
  for (const json& position : {json{{"line", -1}, {"character", 0}}, json{{"line", 1}, {"character", -3}},
                               json{{"line", 1}, {"character", 7.5}}}) {
    const json answer = client.request("textDocument/definition",
                                       {{"textDocument", {{"uri", "file:///t.nvx"}}}, {"position", position}});
    EXPECT_EQ(errorCode(answer), -32602) << position;
  }
  // A change at such a place is dropped whole: it must not wrap round and replace the line.
  const json below = {{"start", {{"line", 0}, {"character", -1}}}, {"end", {{"line", 0}, {"character", 0}}}};
  EXPECT_TRUE(client
                  .notify("textDocument/didChange", {{"textDocument", {{"uri", "file:///t.nvx"}, {"version", 2}}},
                                                     {"contentChanges", {{{"range", below}, {"text", "x"}}}}})
                  .empty());
  EXPECT_EQ(client.at("textDocument/definition", 1, 7)["result"]["range"], range(0, 0, 1));
}

TEST(LanguageServer, PublishesDiagnosticsOnEveryChangeInTheClientsUnits) {
  Client client;
  client.initialize();
  // A label of other characters: é one unit and 😀 two in UTF-16.
  const json opened = client.open("é😀x: LOAD s0, 01 ; é\n  JUMP nowhere\n");
  ASSERT_EQ(opened["method"], "textDocument/publishDiagnostics");
  EXPECT_EQ(opened["params"]["uri"], "file:///t.nvx");
  EXPECT_EQ(opened["params"]["version"], 1);
  const json& diagnostics = opened["params"]["diagnostics"];
  ASSERT_EQ(diagnostics.size(), 2u);
  EXPECT_EQ(diagnostics[0]["range"], range(0, 0, 4));
  EXPECT_EQ(diagnostics[0]["severity"], 1);
  EXPECT_EQ(diagnostics[0]["source"], "nuvrasm");
  EXPECT_EQ(diagnostics[1]["range"], range(1, 7, 14));

  // An incremental change mends the label; a whole one ends with a source without errors.
  std::vector<json> written =
      client.notify("textDocument/didChange", {{"textDocument", {{"uri", "file:///t.nvx"}, {"version", 2}}},
                                               {"contentChanges", {{{"range", range(0, 0, 4)}, {"text", "ok"}}}}});
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0]["params"]["version"], 2);
  ASSERT_EQ(written[0]["params"]["diagnostics"].size(), 1u);
  EXPECT_EQ(written[0]["params"]["diagnostics"][0]["range"], range(1, 7, 14));
  written = client.notify("textDocument/didChange", {{"textDocument", {{"uri", "file:///t.nvx"}, {"version", 3}}},
                                                     {"contentChanges", {{{"text", "RETURN\n"}}}}});
  EXPECT_EQ(written[0]["params"]["diagnostics"], json::array());
  EXPECT_TRUE(client.notify("textDocument/didSave", {{"textDocument", {{"uri", "file:///t.nvx"}}}}).empty());
  written = client.notify("textDocument/didClose", {{"textDocument", {{"uri", "file:///t.nvx"}}}});
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0]["params"]["diagnostics"], json::array());  // cleared
}

TEST(LanguageServer, CountsInBytesWhereTheClientOffersUtf8) {
  Client client;
  const json initialized = client.initialize({{"general", {{"positionEncodings", {"utf-16", "utf-8"}}}}});
  EXPECT_EQ(initialized["result"]["capabilities"]["positionEncoding"], "utf-8");
  const json opened = client.open("é😀x: LOAD s0, 01\n");
  EXPECT_EQ(opened["params"]["diagnostics"][0]["range"], range(0, 0, 7));
}

// The example of the manual: a constant, a label used backwards and a comment with é and 😀.
constexpr std::string_view kProgram =
    "CONSTANT limit, 3C ; é😀\n"  // 0
    "start: LOAD s0, 00 ; 😀\n"   // 1
    "loop: ADD s0, 01\n"         // 2
    "SUB s0, limit\n"            // 3
    "JUMP NZ, loop ; é\n"        // 4
    "loop: RETURN\n";            // 5

TEST(LanguageServer, AnswersEveryFeatureInTheProtocolsTerms) {
  Client client;
  client.initialize();
  client.open(std::string(kProgram));

  const json hover = client.at("textDocument/hover", 2, 7)["result"];
  EXPECT_EQ(hover["contents"]["kind"], "plaintext");
  EXPECT_NE(hover["contents"]["value"].get<std::string>().find("01: 4001  ADD s0, 01"), std::string::npos);
  EXPECT_EQ(hover["range"], range(2, 6, 9));

  // definition: the last row of the label; declaration: every row; references: the uses.
  EXPECT_EQ(client.at("textDocument/definition", 4, 10)["result"],
            json({{"uri", "file:///t.nvx"}, {"range", range(5, 0, 4)}}));
  const json declarations = client.at("textDocument/declaration", 4, 10)["result"];
  ASSERT_EQ(declarations.size(), 2u);
  EXPECT_EQ(declarations[0]["range"], range(2, 0, 4));
  EXPECT_EQ(declarations[1]["range"], range(5, 0, 4));
  const json uses =
      client.at("textDocument/references", 2, 1, {{"context", {{"includeDeclaration", false}}}})["result"];
  ASSERT_EQ(uses.size(), 1u);
  EXPECT_EQ(uses[0]["range"], range(4, 9, 13));
  EXPECT_EQ(client.at("textDocument/references", 2, 1, {{"context", {{"includeDeclaration", true}}}})["result"].size(),
            3u);

  EXPECT_EQ(client.at("textDocument/prepareRename", 3, 8)["result"],
            json({{"range", range(3, 8, 13)}, {"placeholder", "limit"}}));
  EXPECT_EQ(client.at("textDocument/prepareRename", 3, 0)["result"], nullptr);
  const json edit = client.at("textDocument/rename", 3, 8, {{"newName", "top"}})["result"];
  const json& edits = edit["changes"]["file:///t.nvx"];
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_EQ(edits[0], json({{"range", range(0, 9, 14)}, {"newText", "top"}}));
  EXPECT_EQ(edits[1], json({{"range", range(3, 8, 13)}, {"newText", "top"}}));
  const json refused = client.at("textDocument/rename", 3, 8, {{"newName", "sub"}});
  EXPECT_EQ(errorCode(refused), -32803);
  EXPECT_NE(refused["error"]["message"].get<std::string>().find("keyword SUB"), std::string::npos);

  const json symbols =
      client.request("textDocument/documentSymbol", {{"textDocument", {{"uri", "file:///t.nvx"}}}})["result"];
  ASSERT_EQ(symbols.size(), 4u);
  EXPECT_EQ(symbols[0]["name"], "limit");
  EXPECT_EQ(symbols[0]["kind"], 14);  // Constant
  EXPECT_EQ(symbols[1]["name"], "start");
  EXPECT_EQ(symbols[1]["kind"], 12);  // Function
  EXPECT_EQ(symbols[1]["range"],
            json({{"start", {{"line", 1}, {"character", 0}}}, {"end", {{"line", 1}, {"character", 23}}}}));

  const json completion = client.at("textDocument/completion", 3, 8)["result"];
  bool offersLimit = false;
  for (const json& item : completion) offersLimit |= item["label"] == "limit" && item["kind"] == 21;
  EXPECT_TRUE(offersLimit) << completion.dump();

  // Relative: line delta, start delta, length, type (keyword 0 ... comment 5), no modifiers. The
  // first line: CONSTANT, limit, 3C and the comment of 5 UTF-16 units (";", " ", é, 😀 as two).
  const json tokens = client.request("textDocument/semanticTokens/full",
                                     {{"textDocument", {{"uri", "file:///t.nvx"}}}})["result"]["data"];
  const std::vector<int> firstLine = {0, 0, 8, 0, 0, 0, 9, 5, 4, 0, 0, 7, 2, 2, 0, 0, 3, 5, 5, 0};
  ASSERT_GE(tokens.size(), firstLine.size());
  EXPECT_EQ(std::vector<int>(tokens.begin(), tokens.begin() + firstLine.size()), firstLine);
  EXPECT_EQ(tokens[firstLine.size()], 1);  // the next token is on the next line

  const json formatting = client.request(
      "textDocument/formatting",
      {{"textDocument", {{"uri", "file:///t.nvx"}}}, {"options", {{"tabSize", 2}, {"insertSpaces", true}}}});
  EXPECT_TRUE(formatting["result"].is_array());
  EXPECT_FALSE(formatting["result"].empty());
  client.open("JUMP nowhere\n");
  const json refusedFormatting =
      client.request("textDocument/formatting", {{"textDocument", {{"uri", "file:///t.nvx"}}}});
  EXPECT_EQ(errorCode(refusedFormatting), -32803);
  EXPECT_NE(refusedFormatting["error"]["message"].get<std::string>().find("does not assemble"), std::string::npos);
}

}  // namespace
}  // namespace nuvrals
