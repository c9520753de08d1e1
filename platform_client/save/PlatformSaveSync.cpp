#include "platform_client/save/PlatformSaveSync.h"

#include <algorithm>

namespace KorrinSDK {

engine::Task<bool> PlatformSaveSync::UpdateEggs(const std::vector<Egg>& eggs) {
    for (const Egg& egg : eggs) {
        const bool held =
            std::any_of(recordEggs.begin(), recordEggs.end(), [&](const Egg& e) { return e.id == egg.id; });
        if (!held) recordEggs.push_back(egg);
    }
    return engine::Task<bool>::FromResult(true);
}

}  // namespace KorrinSDK
