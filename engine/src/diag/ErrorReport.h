// The one place the asynchronous layer reports failures it swallowed so the frame loop could go
// on (work queued to the main thread, task continuations, unobserved task faults). Thread-safe;
// any thread may report. Reports go to the engine's log (see engine/detail/Report.h).
#pragma once

#include <exception>

#include "engine/diag/Report.h"

namespace engine::detail {

// Reports the exception being handled (call inside a catch block); non-standard exceptions
// are reported as "unknown exception".
void ReportCurrentException(const char* where);

}  // namespace engine::detail
