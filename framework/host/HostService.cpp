/*
 * Runs delayed callbacks and routines as coroutines on one scene object, and passes that object's
 * frame callbacks on to subscribers. Schedule and StartRoutine hand out handles and record the
 * running coroutine in timers_ or routines_; a coroutine that ends removes its own entry. The
 * coroutines see these maps through weak pointers, so they can finish after the service is gone.
 * Nothing can be started before OnInitialize or after OnDeinitialize, because the host object is
 * missing then.
 */
#include "framework/host/HostService.h"

#include "engine/time/Time.h"
#include "framework/core/Core.h"
#include "framework/logging/Log.h"
#include "framework/utility/ReflectionUtility.h"
#include "framework/utility/ThreadUtility.h"

namespace Velloran {

VELLORAN_REGISTER(HostService, "Velloran.HostService", CoreService, IHostService) {
    Declare(type).RequiredServices({});  // a built-in: needs no other service
}

namespace {

const LogChannel kHostServiceLog("Velloran.HostService");

using HandleMap = std::map<HostHandle, engine::CoroutineHandle>;

// Adds each frame's time divided by `time` to a progress that starts at 0, and calls back once
// it reaches 1.
engine::Routine Timer(std::function<void()> callback, float time, bool realtime,
                      std::weak_ptr<HandleMap> timers, HostHandle handle) {
    double progress = 0.0;
    // The margin absorbs rounding: three frames of 0.1 for a time of 0.3 add up to about
    // 0.999999975, which would otherwise cost a fourth frame.
    while (progress < 1.0 - 1e-6) {
        // Yielding before any test of the time means the callback cannot run until the coroutine
        // is resumed, even for a zero time.
        co_yield nullptr;
        const float delta = realtime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
        // A zero or negative time is due at the next frame.
        progress = time > 0.0f ? progress + static_cast<double>(delta) / time : 1.0;
    }
    // Erased before the callback runs, so the callback already finds its timer gone and may
    // schedule a new one freely.
    if (auto map = timers.lock()) map->erase(handle);
    callback();
}

engine::Routine Wrapped(engine::Routine routine, std::function<void()> onFinished,
                        std::weak_ptr<HandleMap> routines, HostHandle handle) {
    // Waits for the inner routine to end. If StopRoutine stops this wrapper first, the lines below
    // do not run and onFinished is not called.
    co_yield std::move(routine);
    if (auto map = routines.lock()) map->erase(handle);
    if (onFinished) onFinished();
}

}  // namespace

void HostBehaviour::Update() {
    events->FrameEvent.Invoke();
    // Runs after the frame handlers, so work they queue can be picked up in the same frame.
    ThreadUtility::InvokeAwaitingCallbacks();
}

void HostBehaviour::LateUpdate() {
    events->LateFrameEvent.Invoke();
}

HostService::HostService() {
    // Drains what was queued before this service existed, as the per-frame pump starts only with
    // the host object.
    ThreadUtility::InvokeAwaitingCallbacks();
}

void HostService::OnInitialize() {
    engine::GameObject* object = engine::GameObject::Create("HostService");
    auto* host = object->AddComponent<HostBehaviour>();
    // Replaces the component's own event set with the service's, so handlers added before
    // OnInitialize are served too.
    host->events = events_;
    host_ = host;
    engine::Object::DontDestroyOnLoad(object);
}

void HostService::OnDeinitialize() {
    if (!host_) return;
    // Pending timers and routines end here without their callbacks. events_ is kept, so
    // subscribers remain for a later OnInitialize.
    host_->StopAllCoroutines();
    timers_->clear();
    routines_->clear();
    engine::Object::DestroyImmediate(host_->gameObject());
    host_ = nullptr;
}

HostHandle HostService::Schedule(std::function<void()> callback, float time, bool realtime) {
    if (!callback) return 0;
    if (!host_) {
        kHostServiceLog.Warning("The host object does not exist; the callback cannot be scheduled.");
        return 0;
    }
    // Counting starts at 1, which leaves 0 free to mean that nothing was started.
    const HostHandle handle = ++nextHandle_;
    engine::CoroutineHandle running =
        host_->StartCoroutine(Timer(std::move(callback), time, realtime, timers_, handle));
    // An entry for a coroutine that has already ended would never be erased, as the coroutine
    // itself does the erasing.
    if (running && running->IsRunning()) (*timers_)[handle] = running;
    return handle;
}

HostHandle HostService::InvokeAfter(std::function<void()> callback, float time) {
    return Schedule(std::move(callback), time, false);
}

HostHandle HostService::InvokeAfterRealtime(std::function<void()> callback, float time) {
    return Schedule(std::move(callback), time, true);
}

void HostService::CancelInvokeAfter(HostHandle callback) {
    auto it = timers_->find(callback);
    if (it == timers_->end()) {
        kHostServiceLog.Warning("Could not find delegate. Impossible to cancel invokation.");
        return;
    }
    if (host_) host_->StopCoroutine(it->second);
    timers_->erase(it);
}

HostHandle HostService::StartRoutine(engine::Routine routine) {
    return StartRoutine(std::move(routine), nullptr);
}

HostHandle HostService::StartRoutine(engine::Routine routine, std::function<void()> onFinished) {
    if (!host_) {
        kHostServiceLog.Warning("The host object does not exist; the routine cannot be started.");
        return 0;
    }
    const HostHandle handle = ++nextHandle_;
    (*routines_)[handle] = nullptr;
    engine::CoroutineHandle running =
        host_->StartCoroutine(Wrapped(std::move(routine), std::move(onFinished), routines_, handle));
    // The empty entry was made before the start because a routine may finish inside StartCoroutine
    // and erase it. A missing entry therefore means it is done and must not be added again.
    auto it = routines_->find(handle);
    if (it != routines_->end()) {
        if (running && running->IsRunning())
            it->second = running;
        else
            routines_->erase(it);
    }
    return handle;
}

void HostService::StopRoutine(HostHandle routine) {
    auto it = routines_->find(routine);
    if (it == routines_->end()) return;
    // A null value is the placeholder from StartRoutine, with no coroutine to stop yet.
    if (host_ && it->second) host_->StopCoroutine(it->second);
    routines_->erase(it);
}

}  // namespace Velloran
