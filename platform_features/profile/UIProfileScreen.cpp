#include "platform_features/profile/UIProfileScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform_features/trainer/TrainerStats.h"

ENGINE_REGISTER(UIProfileScreen, "Korrin.UIProfileScreen", UIPanel) {
    RegisterUIPanelFields<UIProfileScreen>(type);
}

void UIProfileScreen::Awake() {
    Instance = this;
    UIPanel::Awake();
}

void UIProfileScreen::Show() {
    UIPanel::Show();
    onProfilePageOpened.Raise();
}

void UIProfileScreen::StartProfileOnboarding() {
    if (engine::PlayerPrefs::GetInt(kOnboardingKey, 0) == 1) return;
    engine::PlayerPrefs::SetInt(kOnboardingKey, 1);
    Show();
}

std::optional<RankStructure> UIProfileScreen::GetRankStartingAt() const {
    const int total = TrainerStats::GetTotalAnimalsTamed();
    for (size_t i = 1; i < ranks.size(); ++i)
        if (ranks[i].startRank == total) return ranks[i];
    return std::nullopt;
}

namespace {
[[maybe_unused]] const bool kRunReset = engine::AddRunReset([] { UIProfileScreen::onProfilePageOpened.Clear(); });
}  // namespace
