#include "simulator/run/coverage_writer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/text/joined.h"
#include "processor/instruction_set.h"
#include "simulator/run/flow_word.h"
#include "simulator/run/routine_name.h"

namespace nuvrasim {
namespace {

struct Routine {
  std::string_view name;
  std::size_t line = 0;
  std::uint64_t entries = 0;
};

struct Instruction {
  std::size_t line = 0;
  int address = 0;
  FlowWord flow;
};

// The addresses that hold a line of the source, by line.
std::vector<Instruction> instructionsOf(const nuvra::SourceMap& map, const nuvra::ProgramMemory& words) {
  std::vector<Instruction> instructions;
  for (int address = 0; address < nuvra::kProgramWords; ++address)
    if (const auto line = map.line(address))
      instructions.push_back({*line, address, flowOf(nuvra::decode(words[address]).operation)});
  std::sort(instructions.begin(), instructions.end(),
            [](const Instruction& a, const Instruction& b) { return a.line < b.line; });
  return instructions;
}

// Each routine that holds a line, at its first line, with the times it was entered.
std::vector<Routine> routinesOf(const std::vector<Instruction>& instructions, const nuvra::SourceMap& map,
                                const nuvra::ProgramMemory& words, const StepRecorder& recorder) {
  std::vector<Routine> routines;
  const auto find = [&](std::string_view name) {
    return std::find_if(routines.begin(), routines.end(), [&](const Routine& r) { return r.name == name; });
  };
  for (const Instruction& instruction : instructions) {
    const std::string_view name = routineName(map, instruction.address);
    if (find(name) == routines.end()) routines.push_back({name, instruction.line, 0});
  }
  const auto enter = [&](int address, std::uint64_t times) {
    if (const auto routine = find(routineName(map, address)); routine != routines.end()) routine->entries += times;
  };
  for (int address = 0; address < nuvra::kProgramWords; ++address) {
    const nuvra::DecodedWord decoded = nuvra::decode(words[address]);
    const FlowWord flow = flowOf(decoded.operation);
    if (flow.kind == FlowKind::Call) enter(decoded.operandValue, takenRuns(recorder, address, flow.kind));
  }
  enter(nuvra::SourceMap::kInterruptAddress, recorder.interruptsEntered());
  if (recorder.steps() > 0) enter(0, 1);
  return routines;
}

void appendLine(std::string& out, std::string_view key, auto... values) {
  out += nuvra::joined(key, ":", values...);
  out += '\n';
}

}  // namespace

std::string coverageTracefile(std::string_view sourcePath, const nuvra::SourceMap& map,
                              const nuvra::ProgramMemory& words, const StepRecorder& recorder) {
  const std::vector<Instruction> instructions = instructionsOf(map, words);
  const std::vector<Routine> routines = routinesOf(instructions, map, words, recorder);
  std::string out;
  appendLine(out, "TN", "");
  appendLine(out, "SF", sourcePath);

  std::size_t routinesEntered = 0;
  for (const Routine& routine : routines) appendLine(out, "FN", std::to_string(routine.line), ",", routine.name);
  for (const Routine& routine : routines) {
    appendLine(out, "FNDA", std::to_string(routine.entries), ",", routine.name);
    if (routine.entries > 0) ++routinesEntered;
  }
  if (!routines.empty()) {
    appendLine(out, "FNF", std::to_string(routines.size()));
    appendLine(out, "FNH", std::to_string(routinesEntered));
  }

  std::size_t branches = 0;
  std::size_t branchesHit = 0;
  for (const Instruction& instruction : instructions) {
    if (!instruction.flow.conditional()) continue;
    const std::string line = std::to_string(instruction.line);
    const std::uint64_t runs = recorder.runs(instruction.address);
    const std::uint64_t taken = takenRuns(recorder, instruction.address, instruction.flow.kind);
    const auto branch = [&](std::string_view number, std::uint64_t count) {
      appendLine(out, "BRDA", line, ",0,", number, ",", runs == 0 ? std::string("-") : std::to_string(count));
      ++branches;
      if (count > 0) ++branchesHit;
    };
    branch("0", taken);
    branch("1", runs - taken);
  }
  if (branches > 0) {
    appendLine(out, "BRF", std::to_string(branches));
    appendLine(out, "BRH", std::to_string(branchesHit));
  }

  std::size_t linesRun = 0;
  for (const Instruction& instruction : instructions) {
    const std::uint64_t runs = recorder.runs(instruction.address);
    appendLine(out, "DA", std::to_string(instruction.line), ",", std::to_string(runs));
    if (runs > 0) ++linesRun;
  }
  appendLine(out, "LF", std::to_string(instructions.size()));
  appendLine(out, "LH", std::to_string(linesRun));
  out += "end_of_record\n";
  return out;
}

}  // namespace nuvrasim
