#include "processor/source_map.h"

#include "processor/instruction_set.h"

namespace nuvra {
namespace {

const std::string kNoName;

}  // namespace

SourceMap::SourceMap(std::span<const SourceRow> rows, const ProgramMemory& words) {
  for (const SourceRow& row : rows) {
    if (firstLabel_.empty()) firstLabel_ = row.label;
    if (!inRange(row.address)) continue;
    Place& place = places_[row.address];
    if (place.label.empty()) place.label = row.label;
    if (row.holdsWord && place.line == 0) place.line = row.line;
  }

  for (const InstructionWord& word : words) {
    const DecodedWord decoded = decode(word);
    if (!isCall(decoded.operation)) continue;
    Place& target = places_[decoded.operandValue];
    if (target.label.empty()) continue;  // a routine is named by its label
    target.routineBegins = true;
    routineNames_[decoded.operandValue] = target.label;
  }
  places_[kInterruptAddress].routineBegins = true;
  routineNames_[kInterruptAddress] = kInterruptRoutine;

  int start = -1;
  for (int address = 0; address < kProgramWords; ++address) {
    if (places_[address].routineBegins) start = address;
    places_[address].routineStart = start;
  }
}

std::optional<std::size_t> SourceMap::line(int address) const {
  if (!inRange(address) || places_[address].line == 0) return std::nullopt;
  return places_[address].line;
}

const std::string& SourceMap::label(int address) const { return inRange(address) ? places_[address].label : kNoName; }

const std::string& SourceMap::routine(int address) const {
  if (!inRange(address)) return kNoName;
  const int start = places_[address].routineStart;
  return start < 0 ? firstLabel_ : routineNames_[start];
}

bool SourceMap::routineBegins(int address) const { return inRange(address) && places_[address].routineBegins; }

std::optional<int> SourceMap::address(std::size_t line) const {
  if (line == 0) return std::nullopt;
  for (int address = 0; address < kProgramWords; ++address)
    if (places_[address].line == line) return address;
  return std::nullopt;
}

}  // namespace nuvra
