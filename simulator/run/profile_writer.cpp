#include "simulator/run/profile_writer.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "common/text/hex_digits.h"
#include "common/text/joined.h"
#include "processor/instruction_set.h"
#include "simulator/run/flow_word.h"
#include "simulator/run/routine_name.h"

namespace nuvrasim {
namespace {

struct Costs {
  std::uint64_t steps = 0;
  std::uint64_t cycles = 0;
};

std::string costText(std::uint64_t steps, std::uint64_t cycles) {
  return nuvra::joined(std::to_string(steps), " ", std::to_string(cycles));
}

class Writer {
 public:
  Writer(const ProfilePlaces& places, const nuvra::SourceMap& map, const nuvra::ProgramMemory& words,
         const StepRecorder& recorder)
      : places_(places), map_(map), words_(words), recorder_(recorder) {}

  std::string text() {
    out_ += "# callgrind format\nversion: 1\ncreator: nuvrasim 1.00\n";
    out_ += places_.byLine ? "positions: line\n" : "positions: instr\n";
    out_ += "events: Steps Cycles\n";
    out_ += nuvra::joined("fl=", places_.file, "\n");
    for (const std::string_view routine : routines()) writeFunction(routine);
    out_ += nuvra::joined("totals: ", costText(recorder_.steps(), recorder_.cycles()), "\n");
    return std::move(out_);
  }

 private:
  // The position of an address: its source line (0 where no line holds it), or the address.
  std::uint64_t positionOf(int address) const {
    return places_.byLine ? map_.line(address).value_or(0) : static_cast<std::uint64_t>(address);
  }
  std::string positionText(std::uint64_t position) const {
    if (places_.byLine) return std::to_string(position);
    return nuvra::joined("0x", nuvra::byteDigitsText(static_cast<int>(position)));
  }

  bool active(int address) const {
    return recorder_.runs(address) > 0 || recorder_.callsFrom(address).calls > 0 ||
           recorder_.interruptsFrom(address).calls > 0;
  }

  // The routines with a cost, in the order of their first address.
  std::vector<std::string_view> routines() const {
    std::vector<std::string_view> names;
    for (int address = 0; address < nuvra::kProgramWords; ++address) {
      const std::string_view name = routineName(map_, address);
      if (active(address) && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
  }

  void writeFunction(std::string_view routine) {
    out_ += nuvra::joined("fn=", routine, "\n");
    std::map<std::uint64_t, Costs> self;  // by position
    std::vector<int> sites;
    for (int address = 0; address < nuvra::kProgramWords; ++address) {
      if (routineName(map_, address) != routine || !active(address)) continue;
      if (recorder_.runs(address) > 0) {
        Costs& costs = self[positionOf(address)];
        costs.steps += recorder_.runs(address);
        costs.cycles += recorder_.cyclesAt(address);
      }
      sites.push_back(address);
    }
    for (const auto& [position, costs] : self)
      out_ += nuvra::joined(positionText(position), " ", costText(costs.steps, costs.cycles), "\n");
    std::stable_sort(sites.begin(), sites.end(), [&](int a, int b) { return positionOf(a) < positionOf(b); });
    for (const int site : sites) {
      writeCall(site, recorder_.callsFrom(site), nuvra::decode(words_[site]).operandValue);
      writeCall(site, recorder_.interruptsFrom(site), nuvra::SourceMap::kInterruptAddress);
    }
  }

  void writeCall(int site, const CallCost& cost, int target) {
    if (cost.calls == 0) return;
    out_ += nuvra::joined("cfn=", routineName(map_, target), "\n");
    out_ += nuvra::joined("calls=", std::to_string(cost.calls), " ", positionText(positionOf(target)), "\n");
    out_ += nuvra::joined(positionText(positionOf(site)), " ", costText(cost.steps, cost.cycles), "\n");
  }

  const ProfilePlaces& places_;
  const nuvra::SourceMap& map_;
  const nuvra::ProgramMemory& words_;
  const StepRecorder& recorder_;
  std::string out_;
};

}  // namespace

std::string callgrindProfile(const ProfilePlaces& places, const nuvra::SourceMap& map,
                             const nuvra::ProgramMemory& words, const StepRecorder& recorder) {
  return Writer(places, map, words, recorder).text();
}

}  // namespace nuvrasim
