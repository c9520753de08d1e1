// UIProfileScreen: the player's profile screen. This form holds the collector ranks and the rank
// lookup the duel's win screen uses; the screen itself joins here with the platform features.
// A scene component with a static instance set when it wakes; main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "foundation/ui/UIPanel.h"

struct RankStructure {
    std::string rankName;
    int startRank = 0;
    engine::Ref<engine::Sprite> sprite;
};

class UIProfileScreen : public UIPanel {
public:
    void Awake() override;

    // The rank after the first whose start equals the current tamed total, or none.
    std::optional<RankStructure> GetRankStartingAt() const;

    std::vector<RankStructure> ranks;

    static inline engine::Ref<UIProfileScreen> Instance;
};
