#include "simulator/run/json_trace_writer.h"

#include "common/text/hex_digits.h"

namespace nuvrasim {
namespace {

void appendStringValue(std::string& out, std::string_view text) {
  out += '"';
  appendJsonString(out, text);
  out += '"';
}

void appendByteText(std::string& out, const ByteText& text) { appendStringValue(out, {text.data(), text.size()}); }

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  for (const char c : text) {
    // Plain char may be signed: 0xE9 would then be -23 and give no usable hex digits.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      out += "\\u00";
      out += nuvra::byteDigitsText(byte);
    } else {
      out += c;
    }
  }
}

void JsonTraceWriter::step(const StepRecord& record) {
  std::string& out = out_.text();
  out += "{\"step\":";
  appendDecimal(out, record.step);
  out += ",\"address\":\"";
  out += nuvra::byteDigitsText(record.address);
  out += "\",\"word\":";
  appendStringValue(out, record.word);
  out += ",\"text\":";
  appendStringValue(out, record.text);
  if (!record.label.empty()) {
    out += ",\"label\":";
    appendStringValue(out, record.label);
  }
  out += ",\"registers\":[";
  for (std::size_t i = 0; i < record.registers->size(); ++i) {
    if (i > 0) out += ',';
    appendByteText(out, (*record.registers)[i]);
  }
  out += "],\"carry\":";
  out += record.carry;
  out += ",\"zero\":";
  out += record.zero;
  out += ",\"interrupt_enabled\":";
  out += record.interruptEnabled;
  out += ",\"stack_pointer\":";
  appendDecimal(out, static_cast<std::uint64_t>(record.stackPointer));
  if (record.direction != PortDirection::None) {
    out += ",\"port\":";
    appendByteText(out, record.port);
    out += ",\"value\":";
    appendByteText(out, record.value);
    out += record.direction == PortDirection::In ? ",\"direction\":\"in\"" : ",\"direction\":\"out\"";
  }
  if (record.afterInterrupt) out += ",\"interrupt\":true";
  out += "}\n";
  out_.handOverWhenFull();
}

}  // namespace nuvrasim
