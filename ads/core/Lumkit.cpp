#include "ads/core/Lumkit.h"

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
