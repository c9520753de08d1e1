// LocalAdFilter: whether a promoted game is absent from the device, asked of the Android package
// manager (a launch intent for the package means installed). Errors count as not installed, so a
// failing check never hides ads. No cache. Main thread.
#pragma once

#include "crosspromo/service/AdUnitControllers.h"

namespace Velloran::CrossPromo {

class LocalAdFilter : public IAdFilter {
public:
    static constexpr const char* PlayerClass = "com.velloran.engine.EnginePlayer";

    void Initialize() override {}
    void Deinitialize() override {}
    bool CanShowAd(const AdFilterArgs& args) override { return IsTargetAppNotInstalled(args); }
    std::string GetIosSchema(const AdFilterArgs& args) override { return "NewPluginManager" + args.numericId; }
    bool IsTargetAppNotInstalled(const AdFilterArgs& args) override;
};

}  // namespace Velloran::CrossPromo
