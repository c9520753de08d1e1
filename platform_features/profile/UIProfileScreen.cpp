#include "platform_features/profile/UIProfileScreen.h"

#include "engine/core/TypeRegistry.h"
#include "platform_features/trainer/TrainerStats.h"

void UIProfileScreen::Awake() {
    Instance = this;
    UIPanel::Awake();
}

std::optional<RankStructure> UIProfileScreen::GetRankStartingAt() const {
    const int total = TrainerStats::GetTotalAnimalsTamed();
    for (size_t i = 1; i < ranks.size(); ++i)
        if (ranks[i].startRank == total) return ranks[i];
    return std::nullopt;
}

ENGINE_REGISTER(UIProfileScreen, "Korrin.UIProfileScreen", UIPanel) { RegisterUIPanelFields<UIProfileScreen>(type); }
