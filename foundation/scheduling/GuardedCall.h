// GuardedCall: runs one callback of a per-frame service so that an exception it throws is logged
// (with the service's object as context) and stops nothing else: the service goes on with its
// other work in the same step. Returns whether the callback finished normally.
#pragma once

#include <exception>
#include <utility>

#include "engine/diag/Debug.h"
#include "engine/core/Object.h"

template <class Callback, class... Args>
bool GuardedCall(const engine::Object* context, Callback& callback, Args&&... args) {
    try {
        callback(std::forward<Args>(args)...);
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogException(e, context);
    } catch (...) {
        engine::Debug::LogException("a callback threw something that is not an exception", context);
    }
    return false;
}
