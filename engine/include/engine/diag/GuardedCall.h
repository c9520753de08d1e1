// GuardedCall: runs one callback into game code so that an exception it throws is logged and goes
// no further; whoever made the call goes on with its other work. The log names `context` when it
// is given and still alive after the callback. The engine's lifecycle, event routing and animation
// events run callbacks through it, and so do the game's schedulers (timers, tweens, delayed calls).
// Returns whether the callback finished normally.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Object.h"
#include "engine/diag/Debug.h"

namespace engine {

template <class Callback, class... Args>
bool GuardedCall(const Object* context, Callback&& callback, Args&&... args) {
    // The callback may destroy its own context: what identifies it is kept (plain values, no
    // handle to share), and whether it is still there is asked only when something was thrown.
    const int64_t id = context ? context->GetInstanceID() : 0;
    const size_t slot = context ? ObjectRegistry::SlotOf(context) : 0;
    auto survivor = [&]() -> const Object* {
        return ObjectRegistry::StillLive(context, slot, id) ? context : nullptr;
    };
    try {
        std::forward<Callback>(callback)(std::forward<Args>(args)...);
        return true;
    } catch (const std::exception& e) {
        Debug::LogException(e, survivor());
    } catch (...) {
        Debug::LogException("unknown exception", survivor());
    }
    return false;
}

}  // namespace engine
