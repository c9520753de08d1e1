// UIProfileScreen: the player's profile screen. This form is the panel with its static instance
// (set when it wakes), the page-opened event (raised each time the screen shows), the one-time
// profile onboarding, and the collector ranks with the rank lookup the duel's win screen uses; the
// profile's pages join here with the platform features.
// A screen component; main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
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
    static constexpr const char* kOnboardingKey = "Onboarding.Profile";  // plain int, 1 = done

    void Awake() override;
    using UIPanel::Show;
    // Shows the profile page and raises onProfilePageOpened.
    void Show() override;
    // Once: marks the onboarding done and shows the profile.
    void StartProfileOnboarding();
    // The rank after the first whose start equals the current tamed total, or none.
    std::optional<RankStructure> GetRankStartingAt() const;

    std::vector<RankStructure> ranks;

    static inline engine::Ref<UIProfileScreen> Instance;
    static inline engine::Event<> onProfilePageOpened;
};
