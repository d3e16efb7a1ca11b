#pragma once
// JSON-RPC 2.0 as the language server protocol uses it: what a received body is (a request, a
// notification, a response, or none of them), the messages a server sends, and the error codes.

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace nuvra::protocol {

namespace rpc_error {
inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;
inline constexpr int kServerNotInitialized = -32002;
inline constexpr int kRequestFailed = -32803;
}  // namespace rpc_error

struct RpcMessage {
  enum class Kind { Request, Notification, Response, Invalid };
  Kind kind = Kind::Invalid;
  nlohmann::json id;      // a number or a string; null for a notification and where none can be told
  std::string method;     // requests and notifications
  nlohmann::json params;  // an object or an array; null when absent
  std::string problem;    // why an Invalid message is none of the others
};

RpcMessage classify(const nlohmann::json& body);

// A handler's refusal of a request, sent back as the error response with this code and message.
class RpcFailure : public std::runtime_error {
 public:
  RpcFailure(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

nlohmann::json response(const nlohmann::json& id, nlohmann::json result);
nlohmann::json errorResponse(const nlohmann::json& id, int code, std::string_view message);
nlohmann::json notification(std::string_view method, nlohmann::json params);
nlohmann::json request(const nlohmann::json& id, std::string_view method, nlohmann::json params);

}  // namespace nuvra::protocol
