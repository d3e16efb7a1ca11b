#pragma once
// The outline of a document: every labelled row as a function whose range runs to the line
// before the next labelled row (or to the end), every CONSTANT row as a constant.

#include <string>
#include <vector>

#include "language_server/ide/analysis.h"

namespace nuvrals {

enum class SymbolKind { Function, Constant };

struct DocumentSymbol {
  std::string name;
  SymbolKind kind;
  std::string detail;  // "address 05", "= 7F"
  TextRange range;
  TextRange selection;  // the name itself
};

std::vector<DocumentSymbol> documentSymbols(const Analysis& analysis);

}  // namespace nuvrals
