#pragma once
// What each checking pass (1 to 3) tells the driver: whether it printed a source error block.

namespace nuvrasm {

enum class PassOutcome { Clean, SourceError };

}  // namespace nuvrasm
