// UIProfileScreen: the player's trainer page. It shows the collector rank earned by taming
// creatures, the trainer statistics, the player's platform badges (one UIBadgeTab each), the shard
// balance, the daily streak and a banner for token holders, and explains badges, shards and the
// holder boost in an info box. One screen lives for the whole run (a second one removes itself);
// it opens from the heads-up screen and is the target of the profile onboarding. UIMedalUnlocked
// announces a collector rank. Screen components; main thread; refreshes are started and left to
// run, each resuming on the main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/utility/MulticastEvent.h"
#include "engine/ui/Slider.h"
#include "foundation/ui/ISlotView.h"
#include "foundation/ui/UIPanel.h"
#include "foundation/util/RecordJson.h"
#include "platform_client/data/PlatformRecords.h"
#include "progression/achievements/Achievement.h"

class UIDescriptorBox;

enum class CollectorRank {
    ROOKIE,
    CHALLENGER,
    APPRENTICE,
    VETERAN,
    EXPERT,
    LEGEND,
    CHAMPION,
    SUPREME,
    GOD,
    ULTIMATE,
    MAESTRO,
    GRANDMASTER
};
inline constexpr int kCollectorRankCount = 12;
const char* CollectorRankName(CollectorRank rank);

struct RankStructure {
    CollectorRank rankName = CollectorRank::ROOKIE;
    int startRank = 0;  // the tamed total at which this rank is reached
    engine::Ref<engine::Sprite> spr;
};
FOUNDATION_RECORD_JSON(RankStructure)

// One platform badge on the profile.
class UIBadgeTab : public engine::MonoBehaviour, public ISlotView<Achievement, engine::Task<void>> {
public:
    engine::Ref<engine::RawImage> badge;
    engine::Ref<engine::GameObject> lockedOverlay;
    engine::Ref<engine::GameObject> imxOverlay;
    engine::Ref<engine::GameObject> loginOverlay;
    engine::Ref<engine::Text> lockedDesc;
    engine::Ref<engine::Text> rankTitle;
    engine::Ref<engine::Text> rankDesc;
    engine::Ref<engine::Button> linkButton;
    engine::Ref<engine::Button> loginButton;

    void Awake() override;
    void OnDestroy() override;
    // Keeps the badge; the link button opens the wallet-link screen.
    void Setup(KorrinSDK::Data::BadgeData data);
    // A tab shows a platform badge, never an achievement: throws Velloran::NotImplementedException.
    void Setup(const Achievement& achievement) override;
    // Redraws from the kept badge (nothing without one).
    engine::Task<void> Refresh() override;
    const std::optional<KorrinSDK::Data::BadgeData>& Badge() const { return data_; }

private:
    void BindLinkButton();
    std::optional<KorrinSDK::Data::BadgeData> data_;
    engine::SubscriptionId loggedIn_ = 0;
};

struct MedalProgressionMetaData {
    RankStructure currentRank;
    RankStructure unlockedRank;
    float rankProgress = 0;  // a percentage
};

class UIMedalUnlocked : public UIPanel {
public:
    engine::Ref<engine::Text> rankTitle;
    engine::Ref<engine::Text> rankType;
    engine::Ref<engine::Text> rank;
    engine::Ref<engine::Text> rankProgress;
    engine::Ref<engine::Image> rankIMG;
    engine::Ref<engine::Slider> rankSlider;

    UIMedalUnlocked();
    void Awake() override;
    void ShowMedal(const MedalProgressionMetaData& data);
    void OnClickCloseMedals();

    static inline engine::Ref<UIMedalUnlocked> instance;
};

class UIProfileScreen : public UIPanel {
public:
    static constexpr const char* kOnboardingKey = "Onboarding.Profile";  // plain int, 1 = done
    static constexpr std::size_t kMaxBadgeTabs = 200;

    engine::Ref<engine::CanvasGroup> tab;
    engine::Ref<engine::GameObject> onboardingObject;
    engine::Ref<engine::Text> rankTitle;
    engine::Ref<engine::Text> rankNumber;
    engine::Ref<engine::Text> rankSliderSubtext;
    engine::Ref<engine::Slider> rankSlider;
    engine::Ref<engine::Text> consecutiveWins;
    engine::Ref<engine::Text> animalsCaught;
    engine::Ref<engine::Text> islandTilesBought;
    engine::Ref<engine::GameObject> statsSection;
    engine::Ref<engine::GameObject> shardSection;
    engine::Ref<engine::Text> bronze;
    engine::Ref<engine::Text> silver;
    engine::Ref<engine::Text> gold;
    engine::Ref<engine::Text> dailyStreak;
    engine::Ref<UIBadgeTab> badgeTemplate;
    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::GameObject> noBadge;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::GameObject> visitHubButton;
    engine::Ref<engine::GameObject> signInOverlay;
    engine::Ref<engine::GameObject> NFTBoostedBanner;
    engine::Ref<UIDescriptorBox> infoScreen;
    std::vector<RankStructure> rankStructures;

    // Authored buttons reach the info boxes and the onboarding highlight by name.
    UIProfileScreen();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    using UIPanel::Show;
    void Show() override;

    static void StartProfileOnboarding();
    void OnClickOnboardingBtn();
    // The rank after the first whose start equals the current tamed total, or none.
    std::optional<RankStructure> GetRankStartingAt() const;
    void OnClickBadgeInfo();
    void OnClickShardInfo();
    void OnClickNFTBoostInfo();

    engine::Task<void> RefreshBadges();
    engine::Task<void> SetShardSection();
    engine::Task<void> RefreshNFTBoosted();
    // Writes the collector rank block from the current tamed total.
    void RefreshRank();

    // The collector rank index for `tamed` creatures out of `kinds` creature kinds.
    static int RankIndex(int tamed, int kinds);
    // The badges the profile lists, in order: claimed and owned first, then the unclaimed ones by
    // category; an id is listed once.
    static std::vector<KorrinSDK::Data::BadgeData> DisplayList(const std::vector<KorrinSDK::Data::BadgeData>& badges);
    static std::string StreakLine(const std::vector<KorrinSDK::Data::GameDailyStreak>& streaks);

    static inline bool ENABLE_SHARD_SECTION = true;
    static inline engine::Ref<UIProfileScreen> Instance;
    static inline engine::Event<> onProfilePageOpened;

    // Puts the start-of-run state back (the run's onboarding not begun).
    static void ResetRun() { onboardingBegun_ = false; }

private:
    void ApplySignInOverlay(bool consultReviewMode);
    static inline bool onboardingBegun_ = false;
    bool registered_ = false;
    engine::SubscriptionId tamed_ = 0, loggedIn_ = 0, walletLinked_ = 0;
    Velloran::HandlerId remoteReady_ = 0;
};
