#pragma once
// The one reader of lines for every input: the bytes of an InputBuffer cut into lines by the
// input's rules (which bytes end a line, whether byte 1A ends the input, the length bound and
// what its failure names). A line is handed out as a view of the buffer, copied nowhere.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/files/input_buffer.h"
#include "common/files/line_counter.h"
#include "common/text/line_bound.h"

namespace nuvra {

inline constexpr char kEndOfText = 0x1A;

struct LineRules {
  enum class Ends : std::uint8_t {
    LineFeed,                  // a carriage return right before the line feed is dropped
    CarriageReturnOrLineFeed,  // each ends a line; the lines are numbered as an editor counts them
  };
  Ends ends = Ends::LineFeed;
  bool endOfTextByte = false;  // byte 1A ends the input
  std::size_t bound = kLineBound;
  // A line over the bound throws OutOfMemory; with a name, about that file and saying "line N is
  // longer than ...", else bare, for the caller to name.
  std::string_view fileName = {};
};

// A typed reply and the files read line by line (.coe, listing, stimuli).
inline constexpr LineRules kLineFeedLines{};
// The assembler's source and template.
inline constexpr LineRules kEditorLines{LineRules::Ends::CarriageReturnOrLineFeed, true};

class LineSplitter {
 public:
  LineSplitter(InputBuffer& input, const LineRules& rules);

  struct Line {
    std::string_view text;  // without its line end; valid until the next call
    bool hadLineEnd;        // false for a last line ended by the input's end or by 1A
    std::size_t number;     // from 1
  };
  // The next line, reading as much as it needs; nullopt when nothing is left.
  std::optional<Line> next();
  // Whether nothing is left (the input's end, or 1A next), reading to find out.
  bool atEnd();
  // The number of the line to be read next.
  std::size_t lineNumber() const { return counter_.current(); }
  // Takes the line last handed out out of the buffer, as the next call would; the rest stays
  // in the buffer for whoever reads it next (the keys after a typed reply).
  void release();

 private:
  std::size_t findEnd(std::string_view bytes, std::size_t from) const;
  void checkBound(std::size_t length) const;
  Line handOut(std::string_view bytes, std::size_t length, std::size_t taken, bool hadLineEnd);

  InputBuffer& input_;
  LineRules rules_;
  std::array<bool, 256> endsLine_{};
  LineCounter counter_;
  std::size_t pending_ = 0;
  bool ended_ = false;
};

}  // namespace nuvra
