#include "protocol/messages/message_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "protocol/testing/string_stream.h"

namespace nuvra::protocol {
namespace {

using Kind = IncomingMessage::Kind;

std::string framed(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Every message of the input, the end included, read in blocks of `block` bytes.
std::vector<IncomingMessage> readAll(const std::string& input, std::size_t block = 65536, std::size_t bound = 1 << 20) {
  StringSource source(input, block);
  MessageReader reader(source, bound);
  std::vector<IncomingMessage> messages;
  do messages.push_back(reader.next());
  while (messages.back().kind != Kind::End);
  return messages;
}

TEST(MessageReader, ReadsMessagesWhateverTheBlocksTheyArriveIn) {
  const std::string input = framed(R"({"a":1})") + framed(R"({"b":"é😀"})");
  for (const std::size_t block : {1, 2, 7, 65536}) {
    const auto messages = readAll(input, block);
    ASSERT_EQ(messages.size(), 3u) << block;
    EXPECT_EQ(messages[0].kind, Kind::Message);
    EXPECT_EQ(messages[0].body["a"], 1);
    EXPECT_EQ(messages[1].body["b"], "é😀");
    EXPECT_EQ(messages[2].kind, Kind::End);
  }
}

TEST(MessageReader, TakesOtherHeadersAnyCaseAndBareLineFeeds) {
  const auto messages = readAll(
      "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\ncontent-LENGTH:  2 \n\n{}"
      "\r\n\r\n" +
      framed("[]"));
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].kind, Kind::Message);
  EXPECT_TRUE(messages[0].body.is_object());
  EXPECT_TRUE(messages[1].body.is_array());  // blank lines between messages are passed over
}

TEST(MessageReader, SkipsAHeaderBlockWithoutAUsableLengthToItsBlankLine) {
  const std::vector<std::string> badHeaders = {
      "Content-Type: x\r\n\r\n",                                         // no length at all
      "Content-Length: 1x\r\n\r\n",                                      // not a number
      "Content-Length: -1\r\n\r\n",                                      // not a number
      "Content-Length: 99999999999999999999\r\n\r\n",                    // more than a size holds
      "Content-Length: 2\r\nContent-Length: 3\r\n\r\n",                  // two lengths that differ
      "Content-Length 2\r\n\r\n",                                        // no colon
      "X: " + std::string(5000, 'x') + "\r\nContent-Length: 2\r\n\r\n",  // a header line too long
  };
  for (const std::string& header : badHeaders) {
    const auto messages = readAll(header + framed(R"({"ok":true})"), 3);
    ASSERT_EQ(messages.size(), 3u) << header;
    EXPECT_EQ(messages[0].kind, Kind::BadHeader) << header;
    EXPECT_FALSE(messages[0].problem.empty());
    EXPECT_EQ(messages[1].kind, Kind::Message) << header;
    EXPECT_EQ(messages[1].body["ok"], true);
  }
}

TEST(MessageReader, ReportsABodyThatIsNoJsonAndGoesOn) {
  for (const std::string body : {"{", "not json", "{\"a\":1}}", "\"\xff\"", "", "[1e999]"}) {
    const auto messages = readAll(framed(body) + framed("1"));
    ASSERT_EQ(messages.size(), 3u) << body;
    EXPECT_EQ(messages[0].kind, Kind::NotJson) << body;
    EXPECT_FALSE(messages[0].problem.empty());
    EXPECT_EQ(messages[1].body, 1);
  }
}

TEST(MessageReader, RefusesJsonNestedDeeperThanAnyMessage) {
  const auto nested = [](std::size_t depth) {
    std::string text(depth, '[');
    return text.append(depth, ']');
  };
  const auto messages =
      readAll(framed(nested(MessageReader::kDepthBound)) + framed(nested(MessageReader::kDepthBound + 1)) +
                  framed(nested(1'000'000)) + framed("{}"),
              65536, 4 << 20);
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_EQ(messages[0].kind, Kind::Message);
  EXPECT_EQ(messages[1].kind, Kind::NotJson);
  EXPECT_NE(messages[1].problem.find("deeper than 64"), std::string::npos) << messages[1].problem;
  EXPECT_EQ(messages[2].kind, Kind::NotJson);
  EXPECT_EQ(messages[3].kind, Kind::Message);
}

TEST(MessageReader, SkipsABodyOverTheBoundAndGoesOn) {
  const auto messages = readAll(framed(std::string("[").append(100, ' ').append("]")) + framed("2"), 8, 50);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].kind, Kind::TooLarge);
  EXPECT_EQ(messages[1].body, 2);
}

TEST(MessageReader, EndsWhereTheInputEndsWithinAMessage) {
  for (const std::string input : {"", "Content-Len", "Content-Length: 10\r\n", "Content-Length: 10\r\n\r\n{\"a\"",
                                  "Content-Length: 10000\r\n\r\n{}"}) {
    const auto messages = readAll(input, 4, 50);
    ASSERT_EQ(messages.size(), 1u) << input;
    EXPECT_EQ(messages[0].kind, Kind::End);
  }
}

// A source that notes the most room it was handed for one read: a reader that makes room for a
// whole announced body before its bytes come hands the source that room.
class RoomNotingSource : public ByteSource {
 public:
  explicit RoomNotingSource(std::string bytes) : inner_(std::move(bytes), 4096) {}
  std::size_t read(char* buffer, std::size_t size) override {
    largestRoom = std::max(largestRoom, size);
    return inner_.read(buffer, size);
  }
  std::size_t largestRoom = 0;

 private:
  StringSource inner_;
};

TEST(MessageReader, MakesRoomForTheBytesThatComeNotForTheLengthAnnounced) {
  RoomNotingSource source("Content-Length: 400000000\r\n\r\n{\"a\":");
  MessageReader reader(source);
  EXPECT_EQ(reader.next().kind, Kind::End);
  EXPECT_LT(source.largestRoom, std::size_t{1} << 20);
}

TEST(MessageReader, ReadsALargeBody) {
  const std::string text(10 << 20, 'a');
  const auto messages = readAll(framed("\"" + text + "\""), 65536, 20 << 20);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].body.get_ref<const std::string&>().size(), text.size());
}

}  // namespace
}  // namespace nuvra::protocol
