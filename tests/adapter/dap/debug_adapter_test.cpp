#include "adapter/dap/debug_adapter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "protocol/messages/message_reader.h"
#include "protocol/testing/string_stream.h"
#include "scoped_temp_dir.h"

namespace nuvradap {
namespace {

using Json = nlohmann::json;
using nuvra::protocol::IncomingMessage;

// The adapter in memory: each request handed over as the reader would, runs carried to their
// stop, and what it wrote read back as messages.
class Adapter {
 public:
  Json request(const std::string& command, Json arguments = Json::object()) {
    IncomingMessage message;
    message.kind = IncomingMessage::Kind::Message;
    message.body = {{"seq", ++seq_}, {"type", "request"}, {"command", command}, {"arguments", std::move(arguments)}};
    adapter_.receive(message);
    for (int slice = 0; slice < 100 && adapter_.running(); ++slice) adapter_.runSlice();
    return responseTo(seq_);
  }
  // Every message written so far, in order.
  std::vector<Json> written() const {
    nuvra::protocol::StringSource source(sink_.written);
    nuvra::protocol::MessageReader reader(source);
    std::vector<Json> messages;
    for (IncomingMessage m = reader.next(); m.kind != IncomingMessage::Kind::End; m = reader.next())
      messages.push_back(m.body);
    return messages;
  }

 private:
  Json responseTo(int seq) const {
    for (const Json& message : written())
      if (message["type"] == "response" && message["request_seq"] == seq) return message;
    ADD_FAILURE() << "no response to request " << seq;
    return Json();
  }

  nuvra::protocol::StringSink sink_;
  DebugAdapter adapter_{sink_};
  int seq_ = 0;
};

constexpr const char* kSource =
    "start:  LOAD s0, 03\n"  // line 1
    "        CALL twice\n"   // 2
    "done:   JUMP done\n"    // 3
    "\n"                     // 4
    "twice:  SL0 s0\n"       // 5
    "        RETURN\n";      // 6

class DebugAdapterTest : public ::testing::Test {
 protected:
  DebugAdapterTest() { dir.write("prog.nvx", kSource); }
  std::string program() const { return (dir.path() / "prog.nvx").string(); }
  void launchStopped(bool linesStartAt1) {
    adapter.request("initialize", {{"adapterID", "test"}, {"linesStartAt1", linesStartAt1}});
    ASSERT_EQ(adapter.request("launch", {{"program", program()}, {"stopOnEntry", true}})["success"], true);
    ASSERT_EQ(adapter.request("configurationDone")["success"], true);
  }
  nuvra_test::ScopedTempDir dir;
  Adapter adapter;
};

TEST_F(DebugAdapterTest, LinesCountFromZeroWhereTheClientSaysSo) {
  launchStopped(false);
  const Json answer = adapter.request(
      "setBreakpoints", {{"source", {{"path", program()}}}, {"breakpoints", Json::array({{{"line", 3}}})}});
  EXPECT_EQ(answer["body"]["breakpoints"][0]["line"], 4);  // editor line 4 is empty: on to line 5
  adapter.request("continue", {{"threadId", 1}});
  const Json frames = adapter.request("stackTrace", {{"threadId", 1}})["body"]["stackFrames"];
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0]["line"], 4);
  EXPECT_EQ(frames[0]["name"], "twice");
  EXPECT_EQ(frames[1]["line"], 1);  // the CALL on editor line 2
  EXPECT_EQ(frames[1]["instructionPointerReference"], "0x01");
}

TEST_F(DebugAdapterTest, ArgumentsOfTheWrongTypeAreRefusedAndNothingChanges) {
  launchStopped(true);
  struct Case {
    const char* command;
    Json arguments;
  };
  const std::vector<Case> cases{
      {"setVariable", {{"variablesReference", 1}, {"name", "s0"}, {"value", 12}}},
      {"setVariable", {{"variablesReference", "1"}, {"name", "s0"}, {"value", "12"}}},
      {"setVariable", {{"variablesReference", 1}, {"name", "s16"}, {"value", "12"}}},
      {"setBreakpoints", {{"source", {{"path", program()}}}, {"breakpoints", Json::array({{{"line", "2"}}})}}},
      {"setInstructionBreakpoints", {{"breakpoints", Json::array({{{"instructionReference", 7}}})}}},
      {"setInstructionBreakpoints", {{"breakpoints", 7}}},
      {"disassemble", {{"memoryReference", "zz"}, {"instructionCount", 1}}},
      {"disassemble", {{"memoryReference", "0x00"}, {"instructionCount", -1}}},
      {"disassemble",
       {{"memoryReference", "0x00"}, {"instructionCount", 1}, {"offset", INT64_MAX}, {"instructionOffset", INT64_MAX}}},
      {"evaluate", {{"expression", "in 1=02"}}},
      {"evaluate", {{"expression", "in 01=2,03"}}},
      {"evaluate", {{"expression", "nosuchlabel"}}},
      {"variables", {{"variablesReference", 9}}},
      {"launch", {{"program", program()}}},
  };
  for (const Case& c : cases) {
    const Json answer = adapter.request(c.command, c.arguments);
    EXPECT_EQ(answer["success"], false) << c.command << " " << c.arguments.dump();
    EXPECT_FALSE(answer.value("message", "").empty()) << c.command;
  }
  const Json registers = adapter.request("variables", {{"variablesReference", 1}})["body"]["variables"];
  EXPECT_EQ(registers[0]["value"], "00");
  const Json ports = adapter.request("variables", {{"variablesReference", 3}})["body"]["variables"];
  EXPECT_TRUE(ports.empty());  // no value was added by a refused expression
}

TEST_F(DebugAdapterTest, InstructionReferencesWithAnOffset) {
  launchStopped(true);
  const Json answer =
      adapter.request("setInstructionBreakpoints",
                      {{"breakpoints", Json::array({{{"instructionReference", "0x03"}, {"offset", 1}},
                                                    {{"instructionReference", "0xFF"}, {"offset", 1}},
                                                    {{"instructionReference", "0x01"}, {"offset", INT64_MAX}}})}});
  const Json& breakpoints = answer["body"]["breakpoints"];
  EXPECT_EQ(breakpoints[0]["verified"], true);
  EXPECT_EQ(breakpoints[0]["instructionReference"], "0x04");
  EXPECT_EQ(breakpoints[0]["line"], 6);  // the RETURN after twice's SL0 at 03
  EXPECT_EQ(breakpoints[1]["verified"], false);
  EXPECT_EQ(breakpoints[2]["verified"], false);
  adapter.request("continue", {{"threadId", 1}});
  const std::vector<Json> messages = adapter.written();
  EXPECT_EQ(messages.back()["event"], "stopped");
  EXPECT_EQ(messages.back()["body"]["reason"], "instruction breakpoint");

  const Json listing =
      adapter.request("disassemble", {{"memoryReference", "0xFE"}, {"instructionCount", 3}})["body"]["instructions"];
  ASSERT_EQ(listing.size(), 3u);
  EXPECT_EQ(listing[0]["address"], "0xFE");
  EXPECT_EQ(listing[2]["address"], "0x100");
  EXPECT_EQ(listing[2]["presentationHint"], "invalid");
}

TEST_F(DebugAdapterTest, ARefusedSetOfInstructionBreakpointsKeepsTheOnesThereWere) {
  launchStopped(true);
  const Json set = Json::array({{{"instructionReference", "0x03"}}});
  ASSERT_EQ(adapter.request("setInstructionBreakpoints", {{"breakpoints", set}})["success"], true);
  const Json bad = Json::array({{{"instructionReference", "0x04"}}, {{"instructionReference", 7}}});
  ASSERT_EQ(adapter.request("setInstructionBreakpoints", {{"breakpoints", bad}})["success"], false);
  // Source breakpoints set afresh put every breakpoint back into the session.
  adapter.request("setBreakpoints", {{"source", {{"path", program()}}}, {"breakpoints", Json::array()}});
  adapter.request("continue", {{"threadId", 1}});
  const std::vector<Json> messages = adapter.written();
  EXPECT_EQ(messages.back()["event"], "stopped");
  EXPECT_EQ(messages.back()["body"]["reason"], "instruction breakpoint");
  const Json frames = adapter.request("stackTrace", {{"threadId", 1}})["body"]["stackFrames"];
  EXPECT_EQ(frames[0]["instructionPointerReference"], "0x03");
}

}  // namespace
// A ROM image that cannot be loaded is refused with what is wrong with it.
TEST_F(DebugAdapterTest, ARomImageThatCannotBeLoadedIsRefusedSayingWhy) {
  const struct {
    std::string text;
    std::string why;
  } cases[] = {
      {"memory_initialization_radix=16;\n", "the file ends before its 22nd line"},
      {std::string(1'048'577, 'A') + "\n", "a line is longer than 1048576 bytes"},
  };
  for (const auto& c : cases) {
    dir.write("bad.coe", c.text);
    const std::string path = (dir.path() / "bad.coe").string();
    Adapter fresh;
    fresh.request("initialize", {{"adapterID", "test"}});
    const Json response = fresh.request("launch", {{"program", path}});
    EXPECT_EQ(response["success"], false);
    EXPECT_EQ(response["message"], path + ": " + c.why);
  }
}

}  // namespace nuvradap
