#pragma once
// The failure a call throws, as kind and code, for tests of parts that throw FatalError.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "common/failure/fatal_error.h"

namespace nuvra_test {

// Fails the test when the call throws nothing.
inline std::pair<nuvra::FailureKind, int> failureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const nuvra::FatalError& failure) {
    return {failure.kind(), failure.code()};
  }
  ADD_FAILURE() << "no FatalError";
  return {nuvra::FailureKind::OutOfLimits, -1};
}

}  // namespace nuvra_test
