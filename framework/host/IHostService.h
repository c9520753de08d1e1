// IHostService: the engine's frame loop and app events for plain framework code, and timed
// callbacks and routines run on the host's hidden persistent scene object. Main thread; the
// implementation (HostService) is the core's configurable host service.
#pragma once

#include <functional>
#include <utility>

#include "engine/async/Coroutine.h"
#include "framework/core/CoreService.h"
#include "framework/utility/MulticastEvent.h"

namespace Velloran {

// Identifies one scheduled callback (InvokeAfter) or started routine (StartRoutine).
using HostHandle = uint64_t;

class IHostService : public virtual ICoreServiceBase {
public:
    virtual HandlerId AddFrame(std::function<void()> handler) = 0;
    virtual void RemoveFrame(HandlerId id) = 0;
    virtual HandlerId AddLateFrame(std::function<void()> handler) = 0;
    virtual void RemoveLateFrame(HandlerId id) = 0;
    virtual HandlerId AddApplicationPause(std::function<void(bool)> handler) = 0;
    virtual void RemoveApplicationPause(HandlerId id) = 0;
    virtual HandlerId AddApplicationFocus(std::function<void(bool)> handler) = 0;
    virtual void RemoveApplicationFocus(HandlerId id) = 0;
    virtual HandlerId AddApplicationQuit(std::function<void()> handler) = 0;
    virtual void RemoveApplicationQuit(HandlerId id) = 0;
    virtual HandlerId AddDisable(std::function<void()> handler) = 0;
    virtual void RemoveDisable(HandlerId id) = 0;

    // Calls `callback` once `time` seconds of unscaled (real) frame time have passed.
    virtual HostHandle InvokeAfterRealtime(std::function<void()> callback, float time) = 0;
    // Calls `callback` once `time` seconds of scaled frame time have passed.
    virtual HostHandle InvokeAfter(std::function<void()> callback, float time) = 0;
    // Warns when the callback is not (or no longer) scheduled.
    virtual void CancelInvokeAfter(HostHandle callback) = 0;

    virtual HostHandle StartRoutine(engine::Routine routine) = 0;
    virtual HostHandle StartRoutine(engine::Routine routine, std::function<void()> onFinished) = 0;
    virtual void StopRoutine(HostHandle routine) = 0;
};

}  // namespace Velloran
