#include "language_server/server/language_server.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "language_server/ide/completion.h"
#include "language_server/ide/document_symbols.h"
#include "language_server/ide/formatting.h"
#include "language_server/ide/hover.h"
#include "language_server/ide/names.h"
#include "language_server/ide/rename.h"
#include "language_server/ide/semantic_tokens.h"
#include "protocol/messages/message_writer.h"

namespace nuvrals {
namespace {

using nlohmann::json;
using nuvra::protocol::IncomingMessage;
using nuvra::protocol::RpcFailure;
using nuvra::protocol::RpcMessage;
namespace rpc_error = nuvra::protocol::rpc_error;

constexpr std::string_view kServerName = "nuvrals";
constexpr std::string_view kVersion = "1.00";
constexpr std::string_view kDiagnosticSource = "nuvrasm";

// The token types in the order of TokenType, as the legend names them.
const std::vector<std::string> kTokenTypes = {"keyword", "variable", "number", "function", "enumMember", "comment"};

// The protocol's numbers for the kinds this server names.
namespace lsp {
constexpr int kSeverityError = 1;
constexpr int kSeverityWarning = 2;
constexpr int kSymbolFunction = 12;
constexpr int kSymbolConstant = 14;
constexpr int kCompletionFunction = 3;
constexpr int kCompletionVariable = 6;
constexpr int kCompletionKeyword = 14;
constexpr int kCompletionConstant = 21;
constexpr int kSyncIncremental = 2;
}  // namespace lsp

int completionKind(CompletionKind kind) {
  switch (kind) {
    case CompletionKind::Register:
      return lsp::kCompletionVariable;
    case CompletionKind::Label:
      return lsp::kCompletionFunction;
    case CompletionKind::Constant:
      return lsp::kCompletionConstant;
    case CompletionKind::Keyword:
    case CompletionKind::Condition:
      break;
  }
  return lsp::kCompletionKeyword;
}

const std::string& uriOf(const json& params) {
  return params.at("textDocument").at("uri").get_ref<const std::string&>();
}

bool offersUtf8(const json& params) {
  const json* encodings = nullptr;
  if (const auto capabilities = params.find("capabilities");
      capabilities != params.end() && capabilities->is_object()) {
    if (const auto general = capabilities->find("general"); general != capabilities->end() && general->is_object()) {
      if (const auto found = general->find("positionEncodings"); found != general->end()) encodings = &*found;
    }
  }
  if (encodings == nullptr || !encodings->is_array()) return false;
  for (const json& encoding : *encodings) {
    if (encoding == "utf-8") return true;
  }
  return false;
}

// A line or character: the protocol's positions are whole numbers from 0 up, and one below 0
// must not wrap round to the end of the line.
std::size_t positionPart(const json& position, const char* name) {
  const json& value = position.at(name);
  if (!value.is_number_unsigned()) {
    throw RpcFailure(rpc_error::kInvalidParams,
                     std::string("the position's ") + name + " is not a whole number from 0 up");
  }
  return value.get<std::size_t>();
}

TextPoint pointJson(const json& position) {
  return {positionPart(position, "line"), positionPart(position, "character")};
}

std::vector<DocumentChange> changesOf(const json& contentChanges) {
  std::vector<DocumentChange> changes;
  for (const json& entry : contentChanges) {
    DocumentChange change;
    change.text = entry.at("text").get<std::string>();
    if (const auto range = entry.find("range"); range != entry.end()) {
      change.whole = false;
      change.start = pointJson(range->at("start"));
      change.end = pointJson(range->at("end"));
    }
    changes.push_back(std::move(change));
  }
  return changes;
}

}  // namespace

void LanguageServer::send(const json& message) {
  if (sinkFailed_) return;
  if (!nuvra::protocol::writeMessage(sink_, message)) {
    sinkFailed_ = true;  // the client is gone; the end of its input ends the server
    log_("the client no longer takes messages");
  }
}

void LanguageServer::receive(const IncomingMessage& message) {
  switch (message.kind) {
    case IncomingMessage::Kind::Message:
      return dispatch(nuvra::protocol::classify(message.body));
    case IncomingMessage::Kind::NotJson:
      log_("a message is no JSON: " + message.problem);
      return send(nuvra::protocol::errorResponse(nullptr, rpc_error::kParseError, message.problem));
    case IncomingMessage::Kind::TooLarge:
      log_("a message was skipped: " + message.problem);
      return send(nuvra::protocol::errorResponse(nullptr, rpc_error::kInvalidRequest, message.problem));
    case IncomingMessage::Kind::BadHeader:
      return log_("a header was skipped: " + message.problem);
    case IncomingMessage::Kind::End:
      return;
  }
}

void LanguageServer::dispatch(const RpcMessage& message) {
  switch (message.kind) {
    case RpcMessage::Kind::Invalid:
      log_("an invalid message: " + message.problem);
      return send(nuvra::protocol::errorResponse(message.id, rpc_error::kInvalidRequest, message.problem));
    case RpcMessage::Kind::Response:
      return;  // this server sends no requests
    case RpcMessage::Kind::Notification:
      try {
        notice(message.method, message.params);
      } catch (const json::exception& error) {
        log_(message.method + ": parameters of the wrong form: " + error.what());
      } catch (const RpcFailure& failure) {
        log_(message.method + ": " + failure.what());
      }
      return;
    case RpcMessage::Kind::Request:
      break;
  }
  try {
    send(nuvra::protocol::response(message.id, answer(message.method, message.params)));
  } catch (const RpcFailure& failure) {
    send(nuvra::protocol::errorResponse(message.id, failure.code(), failure.what()));
  } catch (const json::exception& error) {
    send(nuvra::protocol::errorResponse(message.id, rpc_error::kInvalidParams,
                                        std::string("parameters of the wrong form: ") + error.what()));
  }
}

json LanguageServer::answer(const std::string& method, const json& params) {
  if (method == "initialize") return initialize(params);
  if (!initialized_) throw RpcFailure(rpc_error::kServerNotInitialized, "the server has not been initialized");
  if (shutdown_) throw RpcFailure(rpc_error::kInvalidRequest, "the server has been shut down");
  if (method == "shutdown") {
    shutdown_ = true;
    return nullptr;
  }
  if (method == "textDocument/hover") return hover(params);
  if (method == "textDocument/definition") return definition(params);
  if (method == "textDocument/declaration") return declaration(params);
  if (method == "textDocument/references") return references(params);
  if (method == "textDocument/prepareRename") return prepareRename(params);
  if (method == "textDocument/rename") return rename(params);
  if (method == "textDocument/documentSymbol") return documentSymbols(params);
  if (method == "textDocument/completion") return completion(params);
  if (method == "textDocument/semanticTokens/full") return semanticTokens(params);
  if (method == "textDocument/formatting") return formatting(params);
  throw RpcFailure(rpc_error::kMethodNotFound, "no such method: " + method);
}

void LanguageServer::notice(const std::string& method, const json& params) {
  if (method == "exit") {
    exited_ = true;
    return;
  }
  if (!initialized_ || shutdown_) return;  // the protocol drops notifications then
  if (method == "textDocument/didOpen") {
    const json& item = params.at("textDocument");
    const std::string& uri = item.at("uri").get_ref<const std::string&>();
    publishDiagnostics(
        uri, &documents_.open(uri, item.at("version").get<std::int64_t>(), item.at("text").get<std::string>()));
  } else if (method == "textDocument/didChange") {
    const std::string& uri = uriOf(params);
    const Document* document = documents_.change(uri, params.at("textDocument").at("version").get<std::int64_t>(),
                                                 changesOf(params.at("contentChanges")));
    if (document == nullptr) return log_("a change of a document that is not open: " + uri);
    publishDiagnostics(uri, document);
  } else if (method == "textDocument/didClose") {
    const std::string& uri = uriOf(params);
    if (documents_.close(uri)) publishDiagnostics(uri, nullptr);
  } else if (method == "textDocument/didSave") {
    (void)uriOf(params);  // the text is the one last changed: nothing to do
  }
}

json LanguageServer::initialize(const json& params) {
  if (initialized_) throw RpcFailure(rpc_error::kInvalidRequest, "the server is initialized already");
  if (!params.is_object()) throw RpcFailure(rpc_error::kInvalidParams, "initialize needs its parameters");
  const bool utf8 = offersUtf8(params);
  documents_.setEncoding(utf8 ? PositionEncoding::Utf8 : PositionEncoding::Utf16);
  initialized_ = true;
  json capabilities = {
      {"positionEncoding", utf8 ? "utf-8" : "utf-16"},
      {"textDocumentSync",
       {{"openClose", true}, {"change", lsp::kSyncIncremental}, {"save", {{"includeText", false}}}}},
      {"hoverProvider", true},
      {"definitionProvider", true},
      {"declarationProvider", true},
      {"referencesProvider", true},
      {"renameProvider", {{"prepareProvider", true}}},
      {"documentSymbolProvider", true},
      {"completionProvider", {{"triggerCharacters", {" ", ",", "("}}}},
      {"semanticTokensProvider",
       {{"legend", {{"tokenTypes", kTokenTypes}, {"tokenModifiers", json::array()}}}, {"full", true}}},
      {"documentFormattingProvider", true},
  };
  return {{"capabilities", std::move(capabilities)}, {"serverInfo", {{"name", kServerName}, {"version", kVersion}}}};
}

void LanguageServer::publishDiagnostics(const std::string& uri, const Document* document) {
  json diagnostics = json::array();
  json params = {{"uri", uri}};
  if (document != nullptr) {
    const Analysis& analysis = *document->analysis;
    for (const Diagnostic& diagnostic : analysis.diagnostics()) {
      diagnostics.push_back(
          {{"range", rangeJson(analysis, diagnostic.range)},
           {"severity", diagnostic.severity == Severity::Error ? lsp::kSeverityError : lsp::kSeverityWarning},
           {"source", kDiagnosticSource},
           {"message", diagnostic.message}});
    }
    params["version"] = document->version;
  }
  params["diagnostics"] = std::move(diagnostics);
  send(nuvra::protocol::notification("textDocument/publishDiagnostics", std::move(params)));
}

const Document& LanguageServer::openDocument(const json& params) const {
  const std::string& uri = uriOf(params);
  const Document* document = documents_.find(uri);
  if (document == nullptr) throw RpcFailure(rpc_error::kRequestFailed, "the document is not open: " + uri);
  return *document;
}

json LanguageServer::rangeJson(const Analysis& analysis, TextRange range) const {
  const TextPoint start = documents_.clientPoint(analysis.lines(), range.start);
  const TextPoint end = documents_.clientPoint(analysis.lines(), range.end);
  return {{"start", {{"line", start.line}, {"character", start.column}}},
          {"end", {{"line", end.line}, {"character", end.column}}}};
}

json LanguageServer::locationJson(const std::string& uri, const Analysis& analysis, TextRange range) const {
  return {{"uri", uri}, {"range", rangeJson(analysis, range)}};
}

TextPoint LanguageServer::pointOf(const Analysis& analysis, const json& position) const {
  return documents_.bytePoint(analysis.lines(), pointJson(position));
}

json LanguageServer::hover(const json& params) const {
  const Analysis& analysis = *openDocument(params).analysis;
  const std::optional<Hover> found = hoverAt(analysis, pointOf(analysis, params.at("position")));
  if (!found) return nullptr;
  return {{"contents", {{"kind", "plaintext"}, {"value", found->text}}}, {"range", rangeJson(analysis, found->range)}};
}

json LanguageServer::definition(const json& params) const {
  const Analysis& analysis = *openDocument(params).analysis;
  const std::optional<NameAt> name = nameAt(analysis, pointOf(analysis, params.at("position")));
  if (!name) return nullptr;
  const NamePlaces places = placesOf(analysis, name->name, name->kind);
  if (!places.definition) return nullptr;
  return locationJson(uriOf(params), analysis, *places.definition);
}

json LanguageServer::declaration(const json& params) const {
  const Analysis& analysis = *openDocument(params).analysis;
  const std::optional<NameAt> name = nameAt(analysis, pointOf(analysis, params.at("position")));
  json locations = json::array();
  if (!name) return locations;
  for (const TextRange& range : placesOf(analysis, name->name, name->kind).declarations) {
    locations.push_back(locationJson(uriOf(params), analysis, range));
  }
  return locations;
}

json LanguageServer::references(const json& params) const {
  const Analysis& analysis = *openDocument(params).analysis;
  const std::optional<NameAt> name = nameAt(analysis, pointOf(analysis, params.at("position")));
  json locations = json::array();
  if (!name) return locations;
  const NamePlaces places = placesOf(analysis, name->name, name->kind);
  bool withDeclarations = false;
  if (const auto context = params.find("context"); context != params.end()) {
    withDeclarations = context->value("includeDeclaration", false);
  }
  std::vector<TextRange> ranges = places.uses;
  if (withDeclarations) ranges.insert(ranges.begin(), places.declarations.begin(), places.declarations.end());
  std::sort(ranges.begin(), ranges.end(), [](const TextRange& a, const TextRange& b) { return a.start < b.start; });
  for (const TextRange& range : ranges) locations.push_back(locationJson(uriOf(params), analysis, range));
  return locations;
}

json LanguageServer::prepareRename(const json& params) const {
  const Analysis& analysis = *openDocument(params).analysis;
  const std::optional<NameAt> name = nameAt(analysis, pointOf(analysis, params.at("position")));
  if (!name) return nullptr;
  return {{"range", rangeJson(analysis, name->range)}, {"placeholder", name->name}};
}

json LanguageServer::rename(const json& params) const {
  const Analysis& analysis = *openDocument(params).analysis;
  const Rename result =
      renameAt(analysis, pointOf(analysis, params.at("position")), params.at("newName").get_ref<const std::string&>());
  if (!result.refusal.empty()) throw RpcFailure(rpc_error::kRequestFailed, result.refusal);
  json edits = json::array();
  for (const TextEdit& edit : result.edits) {
    edits.push_back({{"range", rangeJson(analysis, edit.range)}, {"newText", edit.newText}});
  }
  return {{"changes", {{uriOf(params), std::move(edits)}}}};
}

json LanguageServer::documentSymbols(const json& params) const {
  const Analysis& analysis = *openDocument(params).analysis;
  json symbols = json::array();
  for (const DocumentSymbol& symbol : nuvrals::documentSymbols(analysis)) {
    symbols.push_back({{"name", symbol.name},
                       {"detail", symbol.detail},
                       {"kind", symbol.kind == SymbolKind::Function ? lsp::kSymbolFunction : lsp::kSymbolConstant},
                       {"range", rangeJson(analysis, symbol.range)},
                       {"selectionRange", rangeJson(analysis, symbol.selection)}});
  }
  return symbols;
}

json LanguageServer::completion(const json& params) const {
  const Analysis& analysis = *openDocument(params).analysis;
  json items = json::array();
  for (const Completion& item : completionsAt(analysis, pointOf(analysis, params.at("position")))) {
    items.push_back({{"label", item.text}, {"kind", completionKind(item.kind)}, {"detail", item.detail}});
  }
  return items;
}

json LanguageServer::semanticTokens(const json& params) const {
  const Analysis& analysis = *openDocument(params).analysis;
  json data = json::array();
  TextPoint previous;
  for (const SemanticToken& token : nuvrals::semanticTokens(analysis)) {
    const TextPoint start = documents_.clientPoint(analysis.lines(), token.range.start);
    const TextPoint end = documents_.clientPoint(analysis.lines(), token.range.end);
    data.push_back(start.line - previous.line);
    data.push_back(start.line == previous.line ? start.column - previous.column : start.column);
    data.push_back(end.column - start.column);
    data.push_back(static_cast<int>(token.type));
    data.push_back(0);
    previous = start;
  }
  return {{"data", std::move(data)}};
}

json LanguageServer::formatting(const json& params) const {
  const Analysis& analysis = *openDocument(params).analysis;
  const Formatting result = formatDocument(analysis);
  if (!result.refusal.empty()) throw RpcFailure(rpc_error::kRequestFailed, result.refusal);
  json edits = json::array();
  for (const TextEdit& edit : result.edits) {
    edits.push_back({{"range", rangeJson(analysis, edit.range)}, {"newText", edit.newText}});
  }
  return edits;
}

int serve(nuvra::protocol::ByteSource& source, nuvra::protocol::ByteSink& sink,
          std::function<void(std::string_view)> log) {
  LanguageServer server(sink, std::move(log));
  nuvra::protocol::MessageReader reader(source);
  while (!server.exited()) {
    const IncomingMessage message = reader.next();
    if (message.kind == IncomingMessage::Kind::End) return 1;  // the client went away without exit
    server.receive(message);
  }
  return server.exitStatus();
}

}  // namespace nuvrals
