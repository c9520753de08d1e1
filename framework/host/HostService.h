// HostService: gives plain framework code the engine's frame loop and app events through one
// hidden persistent scene object, pumps the main-thread queue every frame, and runs timed
// callbacks (scaled or real time) and routines on that object. The core's configurable host
// service. Main thread; the scene object lives from Initialize to Deinitialize.
#pragma once

#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "framework/host/IHostService.h"

namespace Velloran {

// The events the host object raises.
struct HostEvents {
    MulticastEvent<> FrameEvent;
    MulticastEvent<> LateFrameEvent;
    MulticastEvent<bool> ApplicationPauseEvent;
    MulticastEvent<bool> ApplicationFocusEvent;
    MulticastEvent<> ApplicationQuitEvent;
    MulticastEvent<> DisableEvent;
};

// The host object's component: forwards the engine's callbacks as events and runs the main-thread
// queue after the frame event.
class HostBehaviour : public engine::MonoBehaviour {
public:
    std::shared_ptr<HostEvents> events = std::make_shared<HostEvents>();

    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override { events->ApplicationPauseEvent.Invoke(paused); }
    void OnApplicationFocus(bool focused) override { events->ApplicationFocusEvent.Invoke(focused); }
    void OnApplicationQuit() override { events->ApplicationQuitEvent.Invoke(); }
    void OnDisable() override { events->DisableEvent.Invoke(); }
};

class HostService : public CoreService, public IHostService {
public:
    HostService();

    HandlerId AddFrame(std::function<void()> handler) override {
        return events_->FrameEvent.Add(std::move(handler));
    }
    void RemoveFrame(HandlerId id) override { events_->FrameEvent.Remove(id); }
    HandlerId AddLateFrame(std::function<void()> handler) override {
        return events_->LateFrameEvent.Add(std::move(handler));
    }
    void RemoveLateFrame(HandlerId id) override { events_->LateFrameEvent.Remove(id); }
    HandlerId AddApplicationPause(std::function<void(bool)> handler) override {
        return events_->ApplicationPauseEvent.Add(std::move(handler));
    }
    void RemoveApplicationPause(HandlerId id) override { events_->ApplicationPauseEvent.Remove(id); }
    HandlerId AddApplicationFocus(std::function<void(bool)> handler) override {
        return events_->ApplicationFocusEvent.Add(std::move(handler));
    }
    void RemoveApplicationFocus(HandlerId id) override { events_->ApplicationFocusEvent.Remove(id); }
    HandlerId AddApplicationQuit(std::function<void()> handler) override {
        return events_->ApplicationQuitEvent.Add(std::move(handler));
    }
    void RemoveApplicationQuit(HandlerId id) override { events_->ApplicationQuitEvent.Remove(id); }
    HandlerId AddDisable(std::function<void()> handler) override {
        return events_->DisableEvent.Add(std::move(handler));
    }
    void RemoveDisable(HandlerId id) override { events_->DisableEvent.Remove(id); }

    HostHandle InvokeAfterRealtime(std::function<void()> callback, float time) override;
    HostHandle InvokeAfter(std::function<void()> callback, float time) override;
    void CancelInvokeAfter(HostHandle callback) override;
    HostHandle StartRoutine(engine::Routine routine) override;
    HostHandle StartRoutine(engine::Routine routine, std::function<void()> onFinished) override;
    void StopRoutine(HostHandle routine) override;

    HostBehaviour* Host() const { return host_.get(); }

protected:
    void OnInitialize() override;
    void OnDeinitialize() override;

private:
    HostHandle Schedule(std::function<void()> callback, float time, bool realtime);

    engine::Ref<HostBehaviour> host_;
    std::shared_ptr<HostEvents> events_ = std::make_shared<HostEvents>();
    std::shared_ptr<std::map<HostHandle, engine::CoroutineHandle>> timers_ =
        std::make_shared<std::map<HostHandle, engine::CoroutineHandle>>();
    std::shared_ptr<std::map<HostHandle, engine::CoroutineHandle>> routines_ =
        std::make_shared<std::map<HostHandle, engine::CoroutineHandle>>();
    HostHandle nextHandle_ = 0;
};

}  // namespace Velloran
