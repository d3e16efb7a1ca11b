#include "protocol/messages/message_writer.h"

#include <gtest/gtest.h>

#include "protocol/messages/message_reader.h"
#include "protocol/testing/string_stream.h"

namespace nuvra::protocol {
namespace {

TEST(MessageWriter, FramesTheBodyByItsLengthInBytes) {
  StringSink sink;
  ASSERT_TRUE(writeMessage(sink, nlohmann::json{{"t", "é"}}));
  // {"t":"é"} is 10 bytes: é takes two.
  EXPECT_EQ(sink.written, "Content-Length: 10\r\n\r\n{\"t\":\"é\"}");
}

TEST(MessageWriter, WritesBytesThatAreNoUtf8AsReplacementCharacters) {
  const std::string framed =
      framedMessage(nlohmann::json("a\xff"
                                   "b"));
  EXPECT_EQ(framed.substr(framed.find("\r\n\r\n") + 4),
            "\"a\xEF\xBF\xBD"
            "b\"");
  StringSource source(framed);
  EXPECT_EQ(MessageReader(source).next().kind, IncomingMessage::Kind::Message);
}

TEST(MessageWriter, SaysWhenTheSinkRefuses) {
  RefusingSink sink;
  EXPECT_FALSE(writeMessage(sink, nlohmann::json::object()));
}

}  // namespace
}  // namespace nuvra::protocol
