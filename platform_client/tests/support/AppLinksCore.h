// The framework core with only its host and the Android app-links service, for tests of code that
// receives deep links the way the app does: a view intent arrives (IntentSim), the service reads it
// and the host raises it on the main thread 0.01 s of real time later (frames must pass time). Start after the engine is up; Stop before it
// shuts down.
#pragma once

#include <string>

#include "engine/storage/Resources.h"
#include "framework/config/ConfigTools.h"
#include "framework/core/Core.h"
#include "sims/AndroidSims.h"

namespace KorrinSDK::testing {

inline void StartAppLinksCore() {
    engine::Resources::InjectText("Core/config", "{}");
    Velloran::ConfigTools::LoadConfig(true);
    Velloran::Core::SetServiceTypeSource([] {
        return std::vector<const engine::TypeInfo*>{engine::TypeRegistry::Find("Velloran.IHostService"),
                                                    engine::TypeRegistry::Find("Velloran.AndroidAppLinksService")};
    });
    Velloran::Core::Initialize(nullptr);
}

inline void StopAppLinksCore() {
    if (Velloran::Core::IsInitialized()) Velloran::Core::Deinitialize(nullptr);
    Velloran::Core::SetServiceTypeSource(nullptr);
}

// The app is brought back by a link.
inline void DeliverLink(const std::string& link) {
    engine::sim::IntentSim::Get().ReceiveIntent(engine::sim::IntentSim::ViewAction, link, false);
}

}  // namespace KorrinSDK::testing
