#include "simulator/run/vcd_writer.h"

#include <algorithm>

#include "common/text/hex_digits.h"

namespace nuvrasim {
namespace {

struct Signal {
  std::string_view kind;
  int width;
  std::string_view name;
};

// In the order of the dump's definitions; the index is the signal's number below.
constexpr Signal kSignalTable[VcdWriter::kSignals] = {
    {"wire", 8, "address"},
    {"wire", 16, "instruction"},
    {"wire", 8, "port_id"},
    {"wire", 8, "out_port"},
    {"wire", 8, "in_port"},
    {"wire", 1, "write_strobe"},
    {"wire", 1, "read_strobe"},
    {"reg", 8, "s0"},
    {"reg", 8, "s1"},
    {"reg", 8, "s2"},
    {"reg", 8, "s3"},
    {"reg", 8, "s4"},
    {"reg", 8, "s5"},
    {"reg", 8, "s6"},
    {"reg", 8, "s7"},
    {"reg", 8, "s8"},
    {"reg", 8, "s9"},
    {"reg", 8, "sA"},
    {"reg", 8, "sB"},
    {"reg", 8, "sC"},
    {"reg", 8, "sD"},
    {"reg", 8, "sE"},
    {"reg", 8, "sF"},
    {"reg", 1, "carry"},
    {"reg", 1, "zero"},
    {"reg", 1, "interrupt_enable"},
    {"reg", 4, "stack_pointer"},
};
enum : int { kAddress, kInstruction, kPortId, kOutPort, kInPort, kWriteStrobe, kReadStrobe, kFirstRegister };
constexpr int kCarry = kFirstRegister + 16;
constexpr int kZero = kCarry + 1;
constexpr int kInterruptEnable = kZero + 1;
constexpr int kStackPointer = kInterruptEnable + 1;

// Identifiers are the printable characters from '!' on, one per signal.
char identifier(int signal) { return static_cast<char>('!' + signal); }

// Four bits of a hex digit, or xxxx for any other character (or none).
char* putNibble(char* bits, int c) {
  // A negative `c` stands for a digit that is missing.
  const int value = c < 0 ? -1 : nuvra::hexDigitPosition(static_cast<char>(c));
  for (int bit = 3; bit >= 0; --bit) *bits++ = value < 0 ? 'x' : ((value >> bit) & 1 ? '1' : '0');
  return bits;
}

// Missing digits become x bits on the right: "2A" with a count of 4 gives 00101010xxxxxxxx.
// `count` is at most 4, as VcdBits holds 16 characters.
VcdBits hexBits(std::string_view digits, std::size_t count) {
  VcdBits bits{};
  char* at = bits.data();
  for (std::size_t i = 0; i < count; ++i) at = putNibble(at, i < digits.size() ? digits[i] : -1);
  return bits;
}

VcdBits byteBits(const ByteText& text) { return hexBits({text.data(), text.size()}, 2); }

// The highest bit goes first: address 5 gives 00000101.
VcdBits addressBits(int address) {
  VcdBits bits{};
  for (int bit = 7; bit >= 0; --bit) bits[7 - bit] = (address >> bit) & 1 ? '1' : '0';
  return bits;
}

VcdBits nibbleBits(int value) {
  VcdBits bits{};
  for (int bit = 3; bit >= 0; --bit) bits[3 - bit] = (value >> bit) & 1 ? '1' : '0';
  return bits;
}

VcdBits oneBit(bool high) { return {high ? '1' : '0'}; }

VcdBits flagBit(char flag) { return oneBit(flag == '1'); }

void appendTime(std::string& out, std::uint64_t time) {
  out += '#';
  appendDecimal(out, time);
  out += '\n';
}

// VCD writes a single bit right against its identifier and a vector with a "b" and a space:
// address 5 is "b00000101 !", a write strobe going high is "1&".
void appendValue(std::string& out, int signal, const VcdBits& bits) {
  const auto width = static_cast<std::size_t>(kSignalTable[signal].width);
  if (width == 1) {
    out += bits[0];
  } else {
    out += 'b';
    out.append(bits.data(), width);
    out += ' ';
  }
  out += identifier(signal);
  out += '\n';
}

}  // namespace

VcdWriter::VcdWriter(nuvra::OutputFile& sink) : out_(sink) {}

void VcdWriter::start() {
  std::string& out = out_.text();
  out += "$version NUVRASIM 1.00 $end\n";
  out += "$comment one time unit per executed instruction; time 0 is the reset $end\n";
  out += "$timescale 1 us $end\n";
  out += "$scope module nuvra $end\n";
  for (int signal = 0; signal < kSignals; ++signal) {
    const Signal& s = kSignalTable[signal];
    out += "$var ";
    out += s.kind;
    out += ' ';
    out += std::to_string(s.width);
    out += ' ';
    out += identifier(signal);
    out += ' ';
    out += s.name;
    if (s.width > 1) out += " [" + std::to_string(s.width - 1) + ":0]";
    out += " $end\n";
  }
  out += "$upscope $end\n$enddefinitions $end\n";

  // At reset nothing has been fetched: the instruction is unknown, everything else is 0.
  for (int signal = 0; signal < kSignals; ++signal) values_[signal].fill(signal == kInstruction ? 'x' : '0');
  // Time 0 is written directly, in agreement with lastStamp_ starting at 0.
  out += "#0\n$dumpvars\n";
  for (int signal = 0; signal < kSignals; ++signal) appendValue(out, signal, values_[signal]);
  out += "$end\n";
  out_.handOverWhenFull();
}

void VcdWriter::change(int signal, const VcdBits& bits) {
  const auto width = static_cast<std::size_t>(kSignalTable[signal].width);
  // Only the signal's own width is compared; the characters behind it carry no meaning.
  if (std::equal(bits.begin(), bits.begin() + width, values_[signal].begin())) return;
  values_[signal] = bits;
  std::string& out = out_.text();
  // The time line waits for the step's first change, so a step that changes nothing leaves no
  // trace, and one with three changes gets a single "#" line.
  if (lastStamp_ != time_) {
    appendTime(out, time_);
    lastStamp_ = time_;
  }
  appendValue(out, signal, bits);
}

void VcdWriter::step(const StepRecord& record) {
  time_ = record.step;
  change(kAddress, addressBits(record.address));
  change(kInstruction, hexBits(record.word, 4));
  if (record.direction != PortDirection::None) change(kPortId, byteBits(record.port));
  if (record.direction == PortDirection::Out) change(kOutPort, byteBits(record.value));
  if (record.direction == PortDirection::In) change(kInPort, byteBits(record.value));
  change(kWriteStrobe, oneBit(record.direction == PortDirection::Out));
  change(kReadStrobe, oneBit(record.direction == PortDirection::In));
  for (int r = 0; r < 16; ++r) change(kFirstRegister + r, byteBits((*record.registers)[r]));
  change(kCarry, flagBit(record.carry));
  change(kZero, flagBit(record.zero));
  change(kInterruptEnable, flagBit(record.interruptEnabled));
  change(kStackPointer, nibbleBits(record.stackPointer));
  out_.handOverWhenFull();
}

void VcdWriter::finish() {
  // If the last steps changed nothing, their time is still missing, and the dump would end too
  // early. After a run of no steps both times are 0 and nothing is added.
  if (time_ > lastStamp_) appendTime(out_.text(), time_);
  out_.handOver();
}

}  // namespace nuvrasim
