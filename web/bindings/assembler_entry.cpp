// The assembler's entry point: one whole run of nuvrasm, its answers through the exchange.

#include <emscripten/emscripten.h>

#include "web/bindings/exchange.h"
#include "web/bindings/template_data.h"
#include "web/programs/page_assembler.h"

namespace nuvra_web {
namespace {

// Input slots of nuvra_assemble.
constexpr int kTailSlot = 0;
constexpr int kSourceSlot = 1;

}  // namespace
}  // namespace nuvra_web

// Assembles the source in input slot 1 under the command tail in slot 0. Results: standard
// output, standard error, then a name and its bytes for each output file the run completed, in
// the order it wrote them. Returns the exit status.
extern "C" EMSCRIPTEN_KEEPALIVE int nuvra_assemble() {
  using namespace nuvra_web;
  RecordingPlatform platform;
  PageAssembly run = assembleInPage(input(kTailSlot), input(kSourceSlot), templateData(), platform);
  setResults(std::move(run.results));
  return run.exitStatus;
}
