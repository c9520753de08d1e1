#include "ads/core/Lumkit.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "ads/attribution/AttributionGlue.h"
#include "ads/native/NativeBridges.h"
#include "framework/core/Core.h"
#include "framework/firebase/AnalyticsServices.h"

void Lumkit::Bootstrap() {
    if (host) return;
    engine::GameObject* created = engine::GameObject::Create("Lumkit");
    engine::Object::DontDestroyOnLoad(created);
    host = created;
    adsStarted = false;
    onSdkInitialized.Clear();

    // The attribution glue and the device region live on the host object.
    engine::GameObject* glue = engine::GameObject::Create("AppsFlyerProvider");
    glue->transform()->SetParent(created->transform());
    glue->AddComponent<Fernwick::Brisklite::AppsFlyerProvider>()->Initialize();
    engine::GameObject* region = engine::GameObject::Create("DeviceRegionMechanism");
    region->transform()->SetParent(created->transform());
    region->AddComponent<Fernwick::Brisklite::DeviceRegionMechanism>();
    // The crash reports carry the kit's and the modules' versions.
    Velloran::Core::WhenInitialized([] {
        if (auto crashReports = Velloran::Core::GetService<Velloran::IFirebaseCrashlyticsService>())
            Fernwick::Brisklite::ModuleVersionTable::SendCrashReportKeys(*crashReports);
    });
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
