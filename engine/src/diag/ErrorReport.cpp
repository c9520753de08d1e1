/*
 * Rethrows the exception in flight to recover its type; with none being handled, the bare throw
 * calls std::terminate.
 */
#include "diag/ErrorReport.h"

#include <stdexcept>

namespace engine::detail {

void ReportCurrentException(const char* where) {
    try {
        throw;
    } catch (const std::exception& error) {
        ReportException(where, error);
    } catch (...) {
        ReportException(where, std::runtime_error("unknown exception"));
    }
}

}  // namespace engine::detail
