#pragma once
// Names looked up by a pass (the labels of the rows, the constants), with a value for each, in
// two fixed arrays: the entries in the order they were added and a table of open slots that
// point at them. A pass fills it once and looks up every operand; unlike a node-based hash map
// it takes no storage per name, and an instance on the stack reuses the pages the pass before
// used. Holds views of the names, which must stay unchanged while it is used.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "fatal_error.h"

namespace nuvrasm {

// `Value` is a plain value (a number, a pointer), so the entries need no setting up front.
template <typename Value, std::size_t kCapacity>
class NameIndex {
  static_assert(std::is_trivial_v<Value>);

 public:
  // Gives `name` the value, adding it when it is new; a later value replaces an earlier one.
  void set(std::string_view name, Value value) {
    std::uint16_t& slot = slotOf(name);
    if (slot == 0) {
      if (used_ == kCapacity) throw FatalError::outOfLimits();  // more names than the tables hold
      entries_[used_++] = {name.data(), name.size(), value};
      slot = static_cast<std::uint16_t>(used_);
    } else {
      entries_[slot - 1].value = value;
    }
  }

  // The value of `name`, or nullptr when it was never set.
  const Value* find(std::string_view name) const {
    const std::uint16_t slot = slots_[slotNumber(name)];
    return slot == 0 ? nullptr : &entries_[slot - 1].value;
  }

  bool contains(std::string_view name) const { return find(name) != nullptr; }

 private:
  // At most half of the slots in use keeps the runs of taken slots short.
  static constexpr std::size_t kSlots = [] {
    std::size_t slots = 1;
    while (slots < 2 * kCapacity) slots *= 2;
    return slots;
  }();
  static_assert(kCapacity < 0xFFFF, "slots hold entry numbers in 16 bits");

  struct Entry {  // trivial, so the array is left as it is until an entry is added
    const char* nameData;
    std::size_t nameSize;
    Value value;
    std::string_view name() const { return {nameData, nameSize}; }
  };

  static std::size_t hash(std::string_view name) {
    std::uint32_t hash = 2166136261u;  // FNV-1a: short names, one multiply per character
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
  }

  // The slot that holds `name`, or the empty slot where it belongs.
  std::size_t slotNumber(std::string_view name) const {
    std::size_t number = hash(name) & (kSlots - 1);
    while (slots_[number] != 0 && entries_[slots_[number] - 1].name() != name) number = (number + 1) & (kSlots - 1);
    return number;
  }
  std::uint16_t& slotOf(std::string_view name) { return slots_[slotNumber(name)]; }

  std::array<std::uint16_t, kSlots> slots_{};  // 0: empty, else the entry's number
  std::array<Entry, kCapacity> entries_;       // only the first used_ are set
  std::size_t used_ = 0;
};

}  // namespace nuvrasm
