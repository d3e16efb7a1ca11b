#include "protocol/messages/json_rpc.h"

#include <gtest/gtest.h>

namespace nuvra::protocol {
namespace {

using Kind = RpcMessage::Kind;

TEST(JsonRpc, TellsRequestsNotificationsAndResponsesApart) {
  struct Case {
    const char* body;
    Kind kind;
    nlohmann::json id;
    const char* method;
  };
  const Case cases[] = {
      {R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})", Kind::Request, 1, "initialize"},
      {R"({"jsonrpc":"2.0","id":"x","method":"shutdown"})", Kind::Request, "x", "shutdown"},
      {R"({"jsonrpc":"2.0","method":"exit"})", Kind::Notification, nullptr, "exit"},
      {R"({"jsonrpc":"2.0","id":7,"result":null})", Kind::Response, 7, ""},
      {R"({"jsonrpc":"2.0","id":7,"error":{"code":1,"message":"m"}})", Kind::Response, 7, ""},
  };
  for (const Case& c : cases) {
    const RpcMessage message = classify(nlohmann::json::parse(c.body));
    EXPECT_EQ(message.kind, c.kind) << c.body;
    EXPECT_EQ(message.id, c.id) << c.body;
    EXPECT_EQ(message.method, c.method) << c.body;
  }
}

TEST(JsonRpc, CallsInvalidWhatIsNoneOfThemAndKeepsAnIdThatCanBeAnswered) {
  struct Case {
    const char* body;
    nlohmann::json id;
  };
  const Case cases[] = {
      {"[]", nullptr},
      {"3", nullptr},
      {R"({"id":{"a":1},"method":"m"})", nullptr},
      {R"({"id":1.5,"method":"m"})", nullptr},
      {R"({"id":4})", 4},
      {R"({"id":5,"method":3})", 5},
      {R"({"id":6,"method":"m","params":3})", 6},
  };
  for (const Case& c : cases) {
    const RpcMessage message = classify(nlohmann::json::parse(c.body));
    EXPECT_EQ(message.kind, Kind::Invalid) << c.body;
    EXPECT_EQ(message.id, c.id) << c.body;
    EXPECT_FALSE(message.problem.empty()) << c.body;
  }
}

TEST(JsonRpc, BuildsTheMessagesAServerSends) {
  EXPECT_EQ(response(3, {{"a", 1}}), nlohmann::json::parse(R"({"jsonrpc":"2.0","id":3,"result":{"a":1}})"));
  EXPECT_EQ(errorResponse(nullptr, rpc_error::kParseError, "bad"),
            nlohmann::json::parse(R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"bad"}})"));
  EXPECT_EQ(notification("n", nlohmann::json::array()),
            nlohmann::json::parse(R"({"jsonrpc":"2.0","method":"n","params":[]})"));
}

}  // namespace
}  // namespace nuvra::protocol
