// Engine-internal reporting: where engine code (task runners, dispatchers, loaders) catches an
// error it cannot hand back to a caller, it reports it here and the message reaches the log.
// Any thread.
#pragma once

#include <exception>
#include <string_view>

namespace engine::detail {

// Logs an exception caught at `where` (e.g. "MainThreadDispatcher") as a LogType::Exception.
void ReportException(const char* where, const std::exception& e);
// Logs an engine error as a LogType::Error.
void ReportError(std::string_view message);

}  // namespace engine::detail
