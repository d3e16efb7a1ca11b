// The real platform on pipes and files handed in as its descriptors, in this process.

#include "debugger/posix/posix_platform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "debugger/session/fatal_error.h"
#include "scoped_temp_dir.h"

namespace nuvradbg {
namespace {

using Keys = std::vector<std::optional<std::string>>;

class Pipe {
 public:
  Pipe() {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    read_ = fds[0];
    write_ = fds[1];
  }
  ~Pipe() {
    closeWrite();
    ::close(read_);
  }
  int readEnd() const { return read_; }
  int writeEnd() const { return write_; }
  void put(const std::string& bytes) {
    if (::write(write_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error("write");
  }
  void closeWrite() {
    if (write_ >= 0) ::close(write_);
    write_ = -1;
  }
  // Everything that can be read now, without waiting.
  std::string drain() {
    const int flags = ::fcntl(read_, F_GETFL);
    ::fcntl(read_, F_SETFL, flags | O_NONBLOCK);
    std::string all;
    char chunk[4096];
    ssize_t got;
    while ((got = ::read(read_, chunk, sizeof chunk)) > 0) all.append(chunk, static_cast<std::size_t>(got));
    ::fcntl(read_, F_SETFL, flags);
    return all;
  }

 private:
  int read_;
  int write_;
};

class PipePlatform : public ::testing::Test {
 protected:
  Pipe keyboard;
  Pipe console;
  std::unique_ptr<PosixPlatform> platform;

  void start() { platform = std::make_unique<PosixPlatform>(keyboard.readEnd(), console.writeEnd()); }
  Keys waitKeys(int count) {
    Keys keys;
    for (int i = 0; i < count; ++i) keys.push_back(platform->waitKey());
    return keys;
  }
};

TEST_F(PipePlatform, KeysAreTheBytesInOrderWithSequencesWhole) {
  keyboard.put("s\x1b[AQ\x1bOP\r\xc3\xa9x\x1b");
  keyboard.closeWrite();
  start();
  // The ESC cut short by the end of the input is a key of its own; then the input has ended.
  EXPECT_EQ(waitKeys(10),
            (Keys{"s", "\x1b[A", "Q", "\x1bOP", "\r", "\xc3\xa9", "x", "\x1b", std::nullopt, std::nullopt}));
}

TEST_F(PipePlatform, WaitKeyWaitsForTheRestOfASequence) {
  start();
  std::thread typist([&] {
    keyboard.put("\x1b[1;");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    keyboard.put("5AS");
  });
  EXPECT_EQ(waitKeys(2), (Keys{"\x1b[1;5A", "S"}));
  typist.join();
}

TEST_F(PipePlatform, GlanceFindsArrivingInputThroughTheSignalOnly) {
  start();
  EXPECT_EQ(platform->pollKey(), std::nullopt);
  EXPECT_FALSE(platform->keyMayBeWaiting()) << "nothing came, so the loop may skip the glance";

  keyboard.put("P");
  EXPECT_TRUE(platform->keyMayBeWaiting()) << "SIGIO told of the byte";
  EXPECT_EQ(platform->pollKey(), "P");

  keyboard.put("\x1b[");  // half a key: not waiting yet
  EXPECT_EQ(platform->pollKey(), std::nullopt);
  EXPECT_EQ(platform->pollKey(), std::nullopt);
  EXPECT_FALSE(platform->keyMayBeWaiting());
  keyboard.put("B");
  EXPECT_TRUE(platform->keyMayBeWaiting());
  EXPECT_EQ(platform->pollKey(), "\x1b[B");
}

TEST_F(PipePlatform, GlanceTakesBufferedKeysOneAtATime) {
  keyboard.put("PqS");
  start();
  EXPECT_EQ(platform->pollKey(), "P");
  EXPECT_TRUE(platform->keyMayBeWaiting());
  EXPECT_EQ(platform->pollKey(), "q");
  EXPECT_TRUE(platform->keyMayBeWaiting());
  EXPECT_EQ(platform->pollKey(), "S");
  EXPECT_EQ(platform->pollKey(), std::nullopt);
  EXPECT_FALSE(platform->keyMayBeWaiting());
}

TEST_F(PipePlatform, EndedInputMeansNoKeyWaitingAndEndsAWait) {
  start();
  EXPECT_EQ(platform->pollKey(), std::nullopt);
  keyboard.closeWrite();
  EXPECT_EQ(platform->pollKey(), std::nullopt);
  EXPECT_EQ(platform->pollKey(), std::nullopt);
  EXPECT_FALSE(platform->keyMayBeWaiting());
  EXPECT_EQ(platform->waitKey(), std::nullopt);
}

TEST_F(PipePlatform, ReplyIsTheNextLineAndTheDebuggerEndsThePromptLine) {
  keyboard.put("S7f\r\n  7F  \nX");
  keyboard.closeWrite();
  start();
  EXPECT_EQ(platform->waitKey(), "S");
  platform->write("? ");
  EXPECT_EQ(platform->readReply(), "7f");
  platform->write("? ");
  EXPECT_EQ(platform->readReply(), "  7F  ");
  EXPECT_EQ(platform->waitKey(), "X");
  EXPECT_EQ(console.drain(), "? \n? \n");
}

TEST_F(PipePlatform, ReplyAtTheEndOfInput) {
  keyboard.put("ab");  // a last line without a line feed still counts
  keyboard.closeWrite();
  start();
  platform->write("? ");
  EXPECT_EQ(platform->readReply(), "ab");
  platform->write("? ");
  EXPECT_EQ(platform->readReply(), std::nullopt);
  platform->flush();
  EXPECT_EQ(console.drain(), "? \n? \n");
}

TEST_F(PipePlatform, EverythingWrittenIsOutBeforeAWait) {
  start();
  platform->write("ADDRESS = 00");
  std::thread typist([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    keyboard.put("S");
  });
  std::string seenDuringWait;
  std::thread watcher([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    seenDuringWait = console.drain();
  });
  EXPECT_EQ(platform->waitKey(), "S");
  typist.join();
  watcher.join();
  EXPECT_EQ(seenDuringWait, "ADDRESS = 00");
}

TEST_F(PipePlatform, DotsReachTheConsoleWhileTheLoopRuns) {
  start();
  platform->write(".");
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  platform->write(".");
  EXPECT_EQ(console.drain(), "..");
}

TEST(PosixPlatformOutput, AConsoleThatCannotBeWrittenFailsOnce) {
  const int full = ::open("/dev/full", O_WRONLY);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  Pipe keyboard;
  {
    PosixPlatform platform(keyboard.readEnd(), full);
    platform.write("text");
    try {
      platform.flush();
      ADD_FAILURE() << "a full disk went unnoticed";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.kind(), FailureKind::Unexpected);
      EXPECT_EQ(e.code(), 61);
      // What its failure line names.
      EXPECT_EQ(e.subject(), "standard output");
      EXPECT_EQ(e.systemError(), ENOSPC);
    }
    platform.write("the failure block");
    EXPECT_NO_THROW(platform.flush());
  }
  ::close(full);
}

class FilePlatform : public ::testing::Test {
 protected:
  nuvra_test::ScopedTempDir dir;
  Pipe console;
  int input = -1;
  std::unique_ptr<PosixPlatform> platform;

  void start(const std::string& bytes) {
    dir.write("keys", bytes);
    input = ::open((dir.path() / "keys").c_str(), O_RDONLY);
    ASSERT_GE(input, 0);
    platform = std::make_unique<PosixPlatform>(input, console.writeEnd());
  }
  void TearDown() override {
    platform.reset();
    if (input >= 0) ::close(input);
    input = -1;
  }
};

TEST_F(FilePlatform, AFileHasItsKeysAtOnceAndThenNone) {
  start("P\x1bOPX");
  EXPECT_TRUE(platform->keyMayBeWaiting());
  EXPECT_EQ(platform->pollKey(), "P");
  EXPECT_EQ(platform->pollKey(), "\x1bOP");
  EXPECT_EQ(platform->pollKey(), "X");
  EXPECT_EQ(platform->pollKey(), std::nullopt);
  EXPECT_FALSE(platform->keyMayBeWaiting());
  EXPECT_EQ(platform->waitKey(), std::nullopt);
}

TEST_F(FilePlatform, ReplyOfTheLongestLengthIsTaken) {
  start(std::string(nuvra::kLineBound, '7') + "\r\nX");
  auto reply = platform->readReply();
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->size(), nuvra::kLineBound);
  EXPECT_EQ(platform->waitKey(), "X");
}

TEST_F(FilePlatform, ReplyBeyondTheBoundEndsThePromptLineThenFails) {
  for (const std::string end : {"\n", ""}) {
    console.drain();
    start(std::string(nuvra::kLineBound + 1, '7') + end);
    platform->write("? ");
    try {
      platform->readReply();
      ADD_FAILURE() << "an endless reply was taken";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.kind(), FailureKind::OutOfMemory);
    }
    platform->flush();
    EXPECT_EQ(console.drain(), "? \n");
    TearDown();
  }
}

TEST_F(FilePlatform, AnEndlessEscapeSequenceIsBounded) {
  start("\x1b[" + std::string(nuvra::kLineBound + 10, '1'));
  try {
    platform->waitKey();
    ADD_FAILURE() << "the key grew without bound";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), FailureKind::OutOfMemory);
  }
}

// The keyboard is a pseudo-terminal opened here; the console is a pipe, so what the terminal
// echoes (read from the master) stays apart from what the debugger writes.
class TerminalPlatform : public ::testing::Test {
 protected:
  int master = -1;
  int slave = -1;
  Pipe console;
  std::unique_ptr<PosixPlatform> platform;

  void SetUp() override {
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    platform = std::make_unique<PosixPlatform>(slave, console.writeEnd());
  }
  void TearDown() override {
    platform.reset();
    ::close(slave);
    ::close(master);
  }
  void type(const std::string& bytes) { ASSERT_EQ(::write(master, bytes.data(), bytes.size()), (ssize_t)bytes.size()); }
  std::string echoed() {
    std::string all;
    char chunk[256];
    pollfd entry{master, POLLIN, 0};
    while (::poll(&entry, 1, 50) > 0) {
      const ssize_t got = ::read(master, chunk, sizeof chunk);
      if (got <= 0) break;
      all.append(chunk, static_cast<std::size_t>(got));
    }
    return all;
  }
  // Types once the platform has switched the terminal to line mode for the reply.
  std::thread typeInLineMode(const std::string& bytes) {
    return std::thread([this, bytes] {
      for (int i = 0; i < 2000 && inKeyMode(); ++i) ::usleep(1000);
      type(bytes);
    });
  }
  bool inKeyMode() const {
    termios now{};
    ::tcgetattr(slave, &now);
    return !(now.c_lflag & (ICANON | ECHO));
  }
};

TEST_F(TerminalPlatform, KeysComeWithoutEnterOrEcho) {
  type("s");
  EXPECT_EQ(platform->waitKey(), "s");
  type("\x1b[A");
  EXPECT_EQ(platform->waitKey(), "\x1b[A");
  type("\x04");  // Ctrl-D at a key wait is an ordinary key
  EXPECT_EQ(platform->waitKey(), "\x04");
  EXPECT_EQ(echoed(), "");
}

// Half a second between two keys, far more than the 50 ms within which a key sequence must go
// on, so that no load on the machine can join them.
constexpr auto kPauseBetweenKeys = std::chrono::milliseconds(500);

TEST_F(TerminalPlatform, ASequenceWhoseNextByteIsLateEndsThereAndTheKeyAfterItActs) {
  for (const std::string start : {"\x1b", "\x1b[", "\x1bO", "\x1b[1;"}) {
    SCOPED_TRACE(start.substr(1));
    type(start);
    std::thread typist([&] {
      std::this_thread::sleep_for(kPauseBetweenKeys);
      type("X");
    });
    const std::optional<std::string> first = platform->waitKey();
    typist.join();
    ASSERT_EQ(first, start);
    EXPECT_EQ(platform->waitKey(), "X");
  }
}

TEST_F(TerminalPlatform, AGlanceHoldsALoneEscUntilItsTimeIsUpAndDoesNotWaitForIt) {
  // The terminal hands typed bytes on when it gets to it, which on a loaded machine may take a
  // while: the bound only tells a signal that came from one that never does.
  const auto signalled = [this] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!platform->keyMayBeWaiting() && std::chrono::steady_clock::now() < deadline) ::usleep(1000);
    return platform->keyMayBeWaiting();
  };
  // A new platform's hint is up, as nothing has been looked at yet. A first glance takes it down,
  // so that the hint raised below is the signal of the typed byte, not that one.
  ASSERT_EQ(platform->pollKey(), std::nullopt);
  ASSERT_FALSE(platform->keyMayBeWaiting());
  type("\x1b");
  ASSERT_TRUE(signalled());
  EXPECT_EQ(platform->pollKey(), std::nullopt) << "its next byte may still come";
  EXPECT_TRUE(platform->keyMayBeWaiting()) << "the glances go on, to end it in time";
  std::this_thread::sleep_for(kPauseBetweenKeys);
  EXPECT_EQ(platform->pollKey(), "\x1b");
  EXPECT_FALSE(platform->keyMayBeWaiting());
  type("S");
  ASSERT_TRUE(signalled());
  EXPECT_EQ(platform->pollKey(), "S");
}

TEST_F(TerminalPlatform, ReplyIsAnEditedLineWithEchoThenKeysAgain) {
  platform->write("? ");
  std::thread typist = typeInLineMode(
      "7x\x7f"
      "f\n");  // DEL erases the x
  EXPECT_EQ(platform->readReply(), "7f");
  typist.join();
  EXPECT_TRUE(inKeyMode());
  platform->flush();
  EXPECT_EQ(console.drain(), "? ") << "the echo of Enter ends the prompt line";
  EXPECT_EQ(echoed().substr(0, 1), "7") << "the reply is echoed as typed";
  type("S");
  EXPECT_EQ(platform->waitKey(), "S");
}

TEST_F(TerminalPlatform, CtrlDAtThePromptIsTheEndOfInput) {
  platform->write("? ");
  std::thread typist = typeInLineMode("\x04");
  EXPECT_EQ(platform->readReply(), std::nullopt);
  typist.join();
  EXPECT_TRUE(inKeyMode());
  platform->flush();
  EXPECT_EQ(console.drain(), "? \n") << "the debugger ends the prompt line";
}

}  // namespace
}  // namespace nuvradbg
