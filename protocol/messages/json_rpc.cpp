#include "protocol/messages/json_rpc.h"

namespace nuvra::protocol {
namespace {

bool isId(const nlohmann::json& id) { return id.is_string() || id.is_number_integer() || id.is_number_unsigned(); }

RpcMessage invalid(nlohmann::json id, std::string problem) {
  RpcMessage message;
  message.id = std::move(id);
  message.problem = std::move(problem);
  return message;
}

}  // namespace

RpcMessage classify(const nlohmann::json& body) {
  if (!body.is_object()) return invalid(nullptr, "the message is not a JSON object");
  nlohmann::json id;
  if (const auto found = body.find("id"); found != body.end()) {
    if (!isId(*found) && !found->is_null()) return invalid(nullptr, "the id is neither a number nor a string");
    id = *found;
  }
  const auto method = body.find("method");
  if (method == body.end()) {
    if (body.contains("result") || body.contains("error")) {
      RpcMessage message;
      message.kind = RpcMessage::Kind::Response;
      message.id = std::move(id);
      return message;
    }
    return invalid(std::move(id), "the message has no method");
  }
  if (!method->is_string()) return invalid(std::move(id), "the method is not a string");
  RpcMessage message;
  message.id = std::move(id);
  message.method = method->get<std::string>();
  if (const auto params = body.find("params"); params != body.end()) {
    if (!params->is_object() && !params->is_array()) {
      return invalid(std::move(message.id), "the params are neither an object nor an array");
    }
    message.params = *params;
  }
  message.kind = body.contains("id") ? RpcMessage::Kind::Request : RpcMessage::Kind::Notification;
  return message;
}

nlohmann::json response(const nlohmann::json& id, nlohmann::json result) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

nlohmann::json errorResponse(const nlohmann::json& id, int code, std::string_view message) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

nlohmann::json notification(std::string_view method, nlohmann::json params) {
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

nlohmann::json request(const nlohmann::json& id, std::string_view method, nlohmann::json params) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}};
}

}  // namespace nuvra::protocol
