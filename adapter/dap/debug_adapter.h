#pragma once
// The Debug Adapter Protocol over a DebugSession: each request answered, and the events of a
// run, written to a byte sink as framed messages. It owns no thread and no clock: the caller
// hands it each message read and, while running() holds, calls runSlice() between them, so a
// pause or a disconnect is taken between two slices of even an endless loop:
//
//   DebugAdapter adapter(sink);
//   for (;;) {
//     if (adapter.running() && !messageWaiting()) { adapter.runSlice(); continue; }
//     const IncomingMessage message = reader.next();
//     if (message.kind == IncomingMessage::Kind::End) break;
//     adapter.receive(message);
//     if (adapter.finished()) break;
//   }

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "adapter/dap/launch_program.h"
#include "processor/debug_session.h"
#include "protocol/messages/byte_stream.h"
#include "protocol/messages/message_reader.h"

namespace nuvradap {

class DebugAdapter {
 public:
  // Steps per slice of a continuous run: a few milliseconds of work.
  static constexpr std::uint64_t kSliceSteps = 50000;

  explicit DebugAdapter(nuvra::protocol::ByteSink& out) : out_(out) {}

  void receive(const nuvra::protocol::IncomingMessage& message);
  // A motion goes on: runSlice() carries it further.
  bool running() const { return session_ && session_->running() && !finished_; }
  void runSlice();
  // After disconnect, or once the client can no longer be written to.
  bool finished() const { return finished_; }
  // The client could no longer be written to.
  bool clientGone() const { return clientGone_; }

 private:
  using Json = nlohmann::json;
  using Handler = Json (DebugAdapter::*)(const Json& arguments);

  void request(const Json& message);
  void send(Json message);
  void respond(const Json& request, bool success, Json body, const std::string& problem = {});
  void event(const std::string& name, Json body = Json::object());
  void output(const std::string& category, const std::string& text);

  Json initialize(const Json& arguments);
  Json launch(const Json& arguments);
  Json configurationDone(const Json& arguments);
  Json setBreakpoints(const Json& arguments);
  Json setInstructionBreakpoints(const Json& arguments);
  Json setExceptionBreakpoints(const Json& arguments);
  Json threads(const Json& arguments);
  Json stackTrace(const Json& arguments);
  Json scopes(const Json& arguments);
  Json variables(const Json& arguments);
  Json setVariable(const Json& arguments);
  Json continueRequest(const Json& arguments);
  Json next(const Json& arguments);
  Json stepIn(const Json& arguments);
  Json stepOut(const Json& arguments);
  Json pause(const Json& arguments);
  Json disassemble(const Json& arguments);
  Json evaluate(const Json& arguments);
  Json disconnect(const Json& arguments);
  Json terminate(const Json& arguments);

  static const std::map<std::string, Handler>& handlers();
  nuvra::DebugSession& session();
  void move(nuvra::Motion motion);
  void afterRun(const nuvra::Stop& stop);
  void sendPortLines();
  void end(int exitCode);
  void applyBreakpoints();
  int clientLine(std::size_t line) const { return static_cast<int>(line) - (linesStartAt1_ ? 0 : 1); }
  std::size_t programLine(std::int64_t line) const;
  Json source() const;
  std::string stoppedReason() const;

  nuvra::protocol::ByteSink& out_;
  std::vector<Json> afterResponse_;  // events that follow the response being made
  std::int64_t seq_ = 0;
  bool finished_ = false;
  bool linesStartAt1_ = true;
  bool configured_ = false;
  bool ended_ = false;  // exited and terminated sent
  bool disconnecting_ = false;
  bool clientGone_ = false;
  std::size_t sentThisSlice_ = 0;  // port lines of the slice going on
  std::unique_ptr<LaunchedProgram> program_;
  std::unique_ptr<nuvra::DebugSession> session_;
  std::set<int> sourceBreakpoints_;
  std::set<int> instructionBreakpoints_;
  std::int64_t nextBreakpointId_ = 1;
};

}  // namespace nuvradap
