#include "protocol/messages/message_writer.h"

namespace nuvra::protocol {

std::string framedMessage(const nlohmann::json& body) {
  const std::string text = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return "Content-Length: " + std::to_string(text.size()) + "\r\n\r\n" + text;
}

bool writeMessage(ByteSink& sink, const nlohmann::json& body) { return sink.write(framedMessage(body)); }

}  // namespace nuvra::protocol
