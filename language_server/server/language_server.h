#pragma once
// The protocol edge: the language server protocol (3.17) over JSON-RPC. Each message received
// is answered through the sink as the protocol says: a request with its result or an error
// response, a notification with nothing (a change of a document with its diagnostics). It
// never fails on what it receives: a message that is no JSON, a wrong header, an unknown
// method, a document never opened, positions past the end, parameters of the wrong form each
// get an error response or nothing, and the next message is read. The answers come from the
// ide layer; this layer only reads and writes JSON and turns columns into the client's units.

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "language_server/server/documents.h"
#include "protocol/messages/byte_stream.h"
#include "protocol/messages/json_rpc.h"
#include "protocol/messages/message_reader.h"

namespace nuvrals {

class LanguageServer {
 public:
  // `log` takes a line for standard error about what the server refused or could not send.
  LanguageServer(nuvra::protocol::ByteSink& sink, std::function<void(std::string_view)> log)
      : sink_(sink), log_(std::move(log)) {}

  void receive(const nuvra::protocol::IncomingMessage& message);

  // Whether exit has been received, and the status the process then ends with: 0 after
  // shutdown, else 1.
  bool exited() const { return exited_; }
  int exitStatus() const { return shutdown_ ? 0 : 1; }

 private:
  void dispatch(const nuvra::protocol::RpcMessage& message);
  nlohmann::json answer(const std::string& method, const nlohmann::json& params);
  void notice(const std::string& method, const nlohmann::json& params);
  void send(const nlohmann::json& message);

  nlohmann::json initialize(const nlohmann::json& params);
  void publishDiagnostics(const std::string& uri, const Document* document);
  const Document& openDocument(const nlohmann::json& params) const;

  nlohmann::json hover(const nlohmann::json& params) const;
  nlohmann::json definition(const nlohmann::json& params) const;
  nlohmann::json declaration(const nlohmann::json& params) const;
  nlohmann::json references(const nlohmann::json& params) const;
  nlohmann::json prepareRename(const nlohmann::json& params) const;
  nlohmann::json rename(const nlohmann::json& params) const;
  nlohmann::json documentSymbols(const nlohmann::json& params) const;
  nlohmann::json completion(const nlohmann::json& params) const;
  nlohmann::json semanticTokens(const nlohmann::json& params) const;
  nlohmann::json formatting(const nlohmann::json& params) const;

  nlohmann::json rangeJson(const Analysis& analysis, TextRange range) const;
  nlohmann::json locationJson(const std::string& uri, const Analysis& analysis, TextRange range) const;
  TextPoint pointOf(const Analysis& analysis, const nlohmann::json& position) const;

  nuvra::protocol::ByteSink& sink_;
  std::function<void(std::string_view)> log_;
  Documents documents_;
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
  bool sinkFailed_ = false;
};

// Reads messages from the source until exit or the end of the input; returns the exit status.
int serve(nuvra::protocol::ByteSource& source, nuvra::protocol::ByteSink& sink,
          std::function<void(std::string_view)> log);

}  // namespace nuvrals
