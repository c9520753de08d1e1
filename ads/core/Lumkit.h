// Lumkit: the advertising kit as the game starts it. Bootstrap makes the kit's persistent host
// object (kept across scenes) once; the kit raises its initialised event once, when its ads start,
// after setting the ads-started flag. Static; main thread.
#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class Lumkit {
public:
    // Finds the host object when it is already there.
    static void Bootstrap();
    static void AddSdkInitializedListener(std::function<void()> action);
    // The ads start: sets the flag, then raises the initialised event (once per run).
    static void StartAds();
    static bool AdsStarted() { return adsStarted; }
    static engine::GameObject* Host() { return host.get(); }
    // A run's start: ads not started, nobody listening.
    static void Reset();

private:
    static inline bool adsStarted = false;
    static inline engine::Event<> onSdkInitialized;
    static inline engine::Ref<engine::GameObject> host;
};
