#include "ads/core/Lumkit.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void Lumkit::Bootstrap() {
    if (host) return;
    engine::GameObject* created = engine::GameObject::Create("Lumkit");
    engine::Object::DontDestroyOnLoad(created);
    host = created;
    adsStarted = false;
    onSdkInitialized.Clear();
}

void Lumkit::AddSdkInitializedListener(std::function<void()> action) {
    onSdkInitialized.Subscribe(std::move(action));
}

void Lumkit::StartAds() {
    if (adsStarted) return;
    adsStarted = true;
    onSdkInitialized.Raise();
}

void Lumkit::Reset() {
    adsStarted = false;
    onSdkInitialized.Clear();
}

namespace {
// Each run starts before the kit's ads.
[[maybe_unused]] const bool kRunReset = engine::AddRunReset([] {
    Lumkit::Reset();
});
}  // namespace
