// The wasm module and its byte exchange (web/bindings/exchange.h): inputs are copied into room
// the module gives, results are copied out of its memory, byte for byte.

import createNuvraModule from "nuvra:wasm";

let loading = null;

export function loadModule() {
  loading ??= createNuvraModule();
  return loading;
}

export function putInput(module, slot, bytes) {
  const address = module._nuvra_input_room(slot, bytes.length);
  module.HEAPU8.set(bytes, address);
}

export function takeResults(module) {
  const results = [];
  const count = module._nuvra_result_count();
  for (let index = 0; index < count; ++index) {
    const address = module._nuvra_result_data(index);
    results.push(module.HEAPU8.slice(address, address + module._nuvra_result_size(index)));
  }
  return results;
}
