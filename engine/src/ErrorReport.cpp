#include "ErrorReport.h"

#include <iostream>
#include <mutex>
#include <stdexcept>

namespace engine::detail {
namespace {
// Constant-initialised, so reports made while statics are torn down still find it.
std::mutex reportMutex;
}  // namespace

void ReportException(const char* where, const std::exception& error) {
    std::lock_guard lock(reportMutex);
    std::cerr << "[engine] exception in " << where << ": " << error.what() << std::endl;
}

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
