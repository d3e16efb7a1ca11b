/*
 * Holds the input slots and the result list as module-wide state that outlives each call. Result
 * pointers refer straight into that list, so they must be read before the next setResults replaces
 * it.
 */
#include "web/bindings/exchange.h"

#include <emscripten/emscripten.h>

#include <array>
#include <utility>

namespace nuvra_web {
namespace {

std::array<std::string, kInputSlots> inputs;
std::vector<std::string> results;

bool isResult(int index) { return index >= 0 && static_cast<std::size_t>(index) < results.size(); }

}  // namespace

const std::string& input(int slot) { return inputs.at(slot); }

void setResults(std::vector<std::string> newResults) { results = std::move(newResults); }

}  // namespace nuvra_web

using nuvra_web::results;

EMSCRIPTEN_KEEPALIVE char* nuvra_input_room(int slot, std::size_t size) {
  if (slot < 0 || slot >= nuvra_web::kInputSlots) return nullptr;
  std::string& room = nuvra_web::inputs[slot];
  // Assigning sets the slot's exact length and zeroes it; the returned pointer holds only until
  // the slot is next resized.
  room.assign(size, '\0');
  return room.data();
}

EMSCRIPTEN_KEEPALIVE int nuvra_result_count() { return static_cast<int>(results.size()); }

EMSCRIPTEN_KEEPALIVE const char* nuvra_result_data(int index) {
  return nuvra_web::isResult(index) ? results[index].data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE std::size_t nuvra_result_size(int index) {
  return nuvra_web::isResult(index) ? results[index].size() : 0;
}
