#pragma once
// One message framed for the channel: "Content-Length: N" CR LF CR LF, then the body as compact
// JSON. Text that is no valid UTF-8 (a document's bytes quoted back) is written with U+FFFD in
// place of each bad byte, so that every message sent is valid JSON.

#include <string>

#include <nlohmann/json.hpp>

#include "protocol/messages/byte_stream.h"

namespace nuvra::protocol {

std::string framedMessage(const nlohmann::json& body);

// False when the sink refuses it.
bool writeMessage(ByteSink& sink, const nlohmann::json& body);

}  // namespace nuvra::protocol
