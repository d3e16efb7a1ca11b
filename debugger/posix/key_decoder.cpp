/*
 * Finds where the first key in a run of bytes ends, keeping no state between calls. scanKey picks
 * the rule by the first byte; after an incomplete result the same bytes are scanned again from
 * their start, with the new ones behind them.
 */
#include "debugger/posix/key_decoder.h"

namespace nuvradbg {

namespace {

constexpr unsigned char kEscape = 0x1B;

bool endsControlSequence(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }
bool isContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

// Continuation bytes a UTF-8 lead byte may carry; 0 for a byte that leads nothing.
std::size_t continuationsAllowed(unsigned char lead) {
  if (lead >= 0xC0 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF7) return 3;
  return 0;
}

// char may be signed, and then bytes from 80 hex up would compare as negative.
unsigned char at(std::string_view bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

KeyScan scanEscape(std::string_view bytes) {
  if (bytes.size() < 2) return {bytes.size(), false};
  const unsigned char introducer = at(bytes, 1);
  if (introducer != '[' && introducer != 'O') return {2, true};
  // Starts behind the introducer, since [ and O would themselves count as an end; ESC [ A gives
  // length 3.
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    if (endsControlSequence(at(bytes, i))) return {i + 1, true};
  }
  return {bytes.size(), false};
}

KeyScan scanUtf8(std::string_view bytes, std::size_t allowed) {
  std::size_t length = 1;
  while (length <= allowed) {
    if (length == bytes.size()) return {length, false};
    // The byte that does not fit is left for the next key: E2 82 41 gives length 2, complete.
    if (!isContinuation(at(bytes, length))) break;
    ++length;
  }
  return {length, true};
}

}  // namespace

KeyScan scanKey(std::string_view bytes) {
  if (bytes.empty()) return {0, false};
  const unsigned char first = at(bytes, 0);
  if (first == kEscape) return scanEscape(bytes);
  if (const std::size_t allowed = continuationsAllowed(first); allowed > 0) return scanUtf8(bytes, allowed);
  return {1, true};
}

}  // namespace nuvradbg
