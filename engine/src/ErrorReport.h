// The one place the asynchronous layer reports failures it swallowed so the frame loop could go
// on (work queued to the main thread, task continuations, unobserved task faults). Thread-safe;
// any thread may report. Writes to std::cerr until the engine's logger takes it over.
#pragma once

#include <exception>

namespace engine::detail {

void ReportException(const char* where, const std::exception& error);

// Reports the exception being handled (call inside a catch block); non-standard exceptions
// are reported as "unknown exception".
void ReportCurrentException(const char* where);

}  // namespace engine::detail
