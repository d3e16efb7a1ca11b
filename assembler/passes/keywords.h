#pragma once
// The 29 keywords of the language, in the order pass 1 tries them (a longer keyword before the
// shorter one it begins with), each with its group: the group decides which operand checks a
// row gets and whether the keyword is an instruction (a mnemonic) or a directive. A row holds
// its keyword as a Keyword; its text is printed from this table only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nuvrasm {

// None for a row without a keyword (a comment or a label alone); the others in table order.
enum class Keyword : std::uint8_t {
  None,
  Address,
  Constant,
  Preload,
  Jump,
  Call,
  ReturnI,
  Return,
  Load,
  And,
  Or,
  Xor,
  AddCy,
  Add,
  SubCy,
  Sub,
  Sl0,
  Sl1,
  Slx,
  Sla,
  Rl,
  Sr0,
  Sr1,
  Srx,
  Sra,
  Rr,
  Input,
  Output,
  Enable,
  Disable,
};

enum class KeywordGroup : std::uint8_t {
  AddressDirective,
  ConstantDirective,
  PreloadDirective,
  Flow,
  ReturnFromInterrupt,
  Return,
  RegisterAndOperand,
  Shift,
  Port,
  InterruptControl,
};

struct KeywordEntry {
  Keyword keyword;
  std::string_view name;
  KeywordGroup group;
};

inline constexpr std::array<KeywordEntry, 29> kKeywords{{
    {Keyword::Address, "ADDRESS", KeywordGroup::AddressDirective},
    {Keyword::Constant, "CONSTANT", KeywordGroup::ConstantDirective},
    {Keyword::Preload, "PRELOAD", KeywordGroup::PreloadDirective},
    {Keyword::Jump, "JUMP", KeywordGroup::Flow},
    {Keyword::Call, "CALL", KeywordGroup::Flow},
    {Keyword::ReturnI, "RETURNI", KeywordGroup::ReturnFromInterrupt},
    {Keyword::Return, "RETURN", KeywordGroup::Return},
    {Keyword::Load, "LOAD", KeywordGroup::RegisterAndOperand},
    {Keyword::And, "AND", KeywordGroup::RegisterAndOperand},
    {Keyword::Or, "OR", KeywordGroup::RegisterAndOperand},
    {Keyword::Xor, "XOR", KeywordGroup::RegisterAndOperand},
    {Keyword::AddCy, "ADDCY", KeywordGroup::RegisterAndOperand},
    {Keyword::Add, "ADD", KeywordGroup::RegisterAndOperand},
    {Keyword::SubCy, "SUBCY", KeywordGroup::RegisterAndOperand},
    {Keyword::Sub, "SUB", KeywordGroup::RegisterAndOperand},
    {Keyword::Sl0, "SL0", KeywordGroup::Shift},
    {Keyword::Sl1, "SL1", KeywordGroup::Shift},
    {Keyword::Slx, "SLX", KeywordGroup::Shift},
    {Keyword::Sla, "SLA", KeywordGroup::Shift},
    {Keyword::Rl, "RL", KeywordGroup::Shift},
    {Keyword::Sr0, "SR0", KeywordGroup::Shift},
    {Keyword::Sr1, "SR1", KeywordGroup::Shift},
    {Keyword::Srx, "SRX", KeywordGroup::Shift},
    {Keyword::Sra, "SRA", KeywordGroup::Shift},
    {Keyword::Rr, "RR", KeywordGroup::Shift},
    {Keyword::Input, "INPUT", KeywordGroup::Port},
    {Keyword::Output, "OUTPUT", KeywordGroup::Port},
    {Keyword::Enable, "ENABLE", KeywordGroup::InterruptControl},
    {Keyword::Disable, "DISABLE", KeywordGroup::InterruptControl},
}};

// The table lists the keywords in the order of the enum, so a keyword's entry is one index.
static_assert([] {
  for (std::size_t i = 0; i < kKeywords.size(); ++i)
    if (static_cast<std::size_t>(kKeywords[i].keyword) != i + 1) return false;
  return true;
}());

// The keyword's entry; the caller has checked that it is not None.
constexpr const KeywordEntry& entryOf(Keyword keyword) { return kKeywords[static_cast<std::size_t>(keyword) - 1]; }

// The keyword as written in upper case; "" for None.
constexpr std::string_view keywordText(Keyword keyword) {
  return keyword == Keyword::None ? std::string_view() : entryOf(keyword).name;
}

// True for the 26 mnemonics, false for the three directives and None.
constexpr bool isMnemonic(Keyword keyword) {
  if (keyword == Keyword::None) return false;
  const KeywordGroup group = entryOf(keyword).group;
  return group != KeywordGroup::AddressDirective && group != KeywordGroup::ConstantDirective &&
         group != KeywordGroup::PreloadDirective;
}

}  // namespace nuvrasm
