// GuardedCall: runs one callback into game code so that an exception it throws is logged and goes
// no further; whoever made the call goes on with its other work. The log names `context` when it
// is given and still alive after the callback. The engine's lifecycle, event routing and animation
// events run callbacks through it, and so do the game's schedulers (timers, tweens, delayed calls).
// Returns whether the callback finished normally.
#pragma once

#include <exception>
#include <utility>

#include "engine/core/Object.h"
#include "engine/diag/Debug.h"

namespace engine {

template <class Callback, class... Args>
bool GuardedCall(const Object* context, Callback&& callback, Args&&... args) {
    const Ref<const Object> alive(context);  // the callback may destroy its own context
    try {
        std::forward<Callback>(callback)(std::forward<Args>(args)...);
        return true;
    } catch (const std::exception& e) {
        Debug::LogException(e, alive.get());
    } catch (...) {
        Debug::LogException("unknown exception", alive.get());
    }
    return false;
}

}  // namespace engine
