#include "execution_loop.h"

#include "fatal_error.h"
#include "instruction_set.h"
#include "key_commands.h"
#include "step_display.h"

namespace nuvradbg {
namespace {

constexpr int kAddressAfterLast = 256;  // where execution goes on after an instruction at FF

// hexText of every address, looked up once per step instead of converted.
constexpr std::array<ByteText, kProgramWords> makeAddressTexts() {
  std::array<ByteText, kProgramWords> texts{};
  for (int i = 0; i < kProgramWords; ++i) texts[i] = {kHexDigits[i / 16], kHexDigits[i % 16]};
  return texts;
}
constexpr auto kAddressTexts = makeAddressTexts();
static_assert(kAddressTexts[0x0A] == ByteText{'0', 'A'} && kAddressTexts[0xFF] == ByteText{'F', 'F'});

void printWarning(Platform& platform, std::string_view what) {
  platform.write("\n***** WARNING *****\n");
  platform.writeLine(what);
  platform.writeLine("");
}

// nextAddress beyond FF: 256 wraps to 00 with a warning; anything else is a broken group.
[[gnu::noinline]] int wrapProgramCounter(int index, MachineState& state, Platform& platform) {
  if (index != kAddressAfterLast) throw FatalError::outOfLimits();
  printWarning(platform, "The program address counter has rolled over");
  state.runMode = RunMode::SingleStep;
  return 0;
}

[[gnu::noinline]] void reportStackMarks(MachineState& state, Platform& platform) {
  if (state.callStack.rolledOver()) {
    printWarning(platform, "Stack has become full and has rolled over");
    state.runMode = RunMode::SingleStep;
  }
  if (state.callStack.rolledUnder()) {
    printWarning(platform, "Stack has rolled under");
    state.runMode = RunMode::SingleStep;
  }
  state.callStack.clearMarks();
}

}  // namespace

void runExecutionLoop(const ProgramMemory& memory, MachineState& state, Platform& platform) {
  // The program never changes, so each word is offered to the dispatch table once, here.
  std::array<DecodedWord, kProgramWords> decoded;
  for (int i = 0; i < kProgramWords; ++i) decoded[i] = decode(memory[i]);

  // Only the loop changes the current address, so its index is kept beside its text.
  int index = hexValue(state.currentAddress);
  for (;;) {
    state.instruction = memory[index];
    if (const DecodedWord& word = decoded[index]; word.operation != Operation::Unclaimed) {
      execute(word, state, platform);
      state.textWord = state.instruction;
    }

    Key key;
    if (state.runMode == RunMode::Continuous) [[likely]] {
      countStep(state, platform);
      key = glanceCommand(platform);
      if (key != Key::None) [[unlikely]]
        actOnKey(key, state, platform);
    } else {
      showStep(state, platform);
      key = awaitCommand(platform);
      actOnKey(key, state, platform);
    }

    index = state.nextAddress;
    if (static_cast<unsigned>(index) >= kProgramWords) [[unlikely]]
      index = wrapProgramCounter(index, state, platform);
    state.currentAddress = kAddressTexts[index];
    if (state.callStack.rolledOver() || state.callStack.rolledUnder()) [[unlikely]]
      reportStackMarks(state, platform);

    if (key == Key::X) return;
  }
}

}  // namespace nuvradbg
