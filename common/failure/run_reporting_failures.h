#pragma once
// The one way every program's entry (each main, each entry of the page) meets the exception
// that ends its run. A FatalError is reported by the program's own `report`; std::bad_alloc as
// FatalError::outOfMemory(); any other exception, which is no failure of the system but a fault
// of the program itself, by `reportUnexpected` with its text. Each returns the exit status. A
// report that throws in turn gives kStatusOfALostReport: nothing more can be said then.
//
//   return nuvra::runReportingFailures([&] { return run(arguments, platform); },
//                                      [&](FatalError failure) { return block(failure); },
//                                      [&](std::string_view what) { return internalError(what); });

#include <exception>
#include <new>
#include <string_view>

#include "common/failure/fatal_error.h"

namespace nuvra {

inline constexpr int kStatusOfALostReport = 1;

namespace detail {

template <class Report>
int reportedOrLost(Report report) noexcept {
  try {
    return report();
  } catch (...) {
    return kStatusOfALostReport;
  }
}

}  // namespace detail

template <class Run, class Report, class ReportUnexpected>
int runReportingFailures(Run run, Report report, ReportUnexpected reportUnexpected) noexcept {
  try {
    return run();
  } catch (const FatalError& failure) {
    return detail::reportedOrLost([&] { return report(failure); });
  } catch (const std::bad_alloc&) {
    return detail::reportedOrLost([&] { return report(FatalError::outOfMemory()); });
  } catch (const std::exception& fault) {
    return detail::reportedOrLost([&] { return reportUnexpected(std::string_view(fault.what())); });
  } catch (...) {
    return detail::reportedOrLost([&] { return reportUnexpected(std::string_view("an exception of no known type")); });
  }
}

}  // namespace nuvra
