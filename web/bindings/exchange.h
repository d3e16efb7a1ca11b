#pragma once
// The byte exchange between the page's script and the wasm module: the script writes each input
// into a slot it asks room for, calls an entry point, and reads the results, a list of byte
// strings, straight out of the module's memory. Bytes pass as they are; no text conversion.

#include <cstddef>
#include <string>
#include <vector>

namespace nuvra_web {

// The input the script wrote into `slot` (0 to kInputSlots - 1).
inline constexpr int kInputSlots = 4;
const std::string& input(int slot);

// Replaces the results of the last call.
void setResults(std::vector<std::string> results);

}  // namespace nuvra_web

extern "C" {
// Room for `size` bytes of input in `slot`; the script fills it before the call that reads it.
char* nuvra_input_room(int slot, std::size_t size);
int nuvra_result_count();
const char* nuvra_result_data(int index);
std::size_t nuvra_result_size(int index);
}
