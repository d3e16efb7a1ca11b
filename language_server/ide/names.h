#pragma once
// The names of a document: labels (on rows) and CONSTANT names, where each is declared and where
// operands use it, as the encoder resolves them (a label on several rows means the last).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language_server/ide/analysis.h"

namespace nuvrals {

enum class NameKind { Label, Constant };

struct NameAt {
  std::string name;
  NameKind kind;
  TextRange range;  // of the name where the point is
};

// The declared name at the point: a row's label, a CONSTANT row's name, or an operand that
// names one of them; nothing elsewhere, or for a name nothing declares.
std::optional<NameAt> nameAt(const Analysis& analysis, TextPoint point);

// What a name is, if anything declares it.
std::optional<NameKind> kindOfName(const Analysis& analysis, std::string_view name);

struct NamePlaces {
  std::vector<TextRange> declarations;  // every row that carries the label, or the CONSTANT rows
  std::optional<TextRange> definition;  // the declaration operands refer to
  std::vector<TextRange> uses;          // operands that name it
};

NamePlaces placesOf(const Analysis& analysis, std::string_view name, NameKind kind);

// The row whose declaration operands refer to, or nullptr.
const nuvrasm::SourceLine* definingRow(const Analysis& analysis, std::string_view name, NameKind kind);

// Whether a row's second operand may name a label or constant (not a CONSTANT's value).
bool operandMayName(const nuvrasm::SourceLine& row);

}  // namespace nuvrals
