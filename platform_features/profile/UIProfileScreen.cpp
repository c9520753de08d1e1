/*
 * Runs the collector profile panel, its badge cards and the medal popup. Showing the panel marks
 * the onboarding as done, writes the stats and starts coroutines that fetch badges, shard counts
 * and holder status; each holds a Ref to the screen and stops after a wait if the screen is gone.
 * RefreshBadges creates the cards, and each gets its badge through Setup before Refresh draws it.
 * A single screen is kept across scene loads in the static Instance; a later one hands over its
 * tab button and destroys itself.
 */
#include "platform_features/profile/UIProfileScreen.h"

#include <algorithm>
#include <cmath>

#include "ads/analytics/GameAnalytics.h"
#include "ads/core/RemoteConfigReader.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "foundation/effects/Haptics.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "framework/utility/Errors.h"
#include "platform_client/api/DailyStreakApi.h"
#include "platform_client/api/HolderApi.h"
#include "platform_client/api/ShardCardApi.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/badges/BadgeService.h"
#include "platform_client/images/RemoteImageCache.h"
#include "platform_client/login/WalletLogin.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_features/account/AccountScreens.h"
#include "platform_features/panels/RemoteFlags.h"
#include "platform_features/trainer/TrainerStats.h"
#include "progression/balance/GlimmoraSettings.h"
#include "world/game/GameManager.h"
#include "world/ui/SmallPanels.h"

using KorrinSDK::PlatformAuthManager;
using KorrinSDK::Data::BadgeData;

namespace {

// Indexed by the value of CollectorRank, so the order must follow the enum. If kCollectorRankCount
// grew without a new name here, the code would still compile and the last entry would be a null
// pointer.
constexpr const char* kRankNames[kCollectorRankCount] = {"ROOKIE", "CHALLENGER", "APPRENTICE", "VETERAN",
                                                         "EXPERT", "LEGEND",     "CHAMPION",   "SUPREME",
                                                         "GOD",    "ULTIMATE",   "MAESTRO",    "GRANDMASTER"};
// The order is the order in which DisplayList shows unclaimed badges. A badge of a type that is
// not listed here appears only once it is claimed.
constexpr const char* kBadgeCategories[] = {"character", "capture", "fishing", "duel", "daily"};

// Text references may be left unset in the scene; those are skipped, so callers can pass a field
// without checking it.
void SetProfileText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* target = text.get()) target->set_text(value);
}

// Show writes this key, so the onboarding counts as done once the profile has been opened, in this
// run or an earlier one.
bool OnboardingDone() {
    return engine::PlayerPrefs::GetInt(UIProfileScreen::kOnboardingKey, 0) == 1;
}

bool SignedIn() {
    return PlatformAuthManager::IsLoggedInAsUser();
}

std::string Grouped(int value) {
    return engine::Format(static_cast<double>(value), "N0");
}

// Gives 0 when there is no squad manager, which RankIndex answers with the lowest rank instead of
// dividing by zero.
int CreatureKinds() {
    SquadManager* squad = SquadManager::instance.get();
    return squad ? static_cast<int>(squad->list.size()) : 0;
}

}  // namespace

// The range check covers integers cast to the enum. Out of range gives an empty string and not
// null, because callers build a std::string from the result.
const char* CollectorRankName(CollectorRank rank) {
    const int index = static_cast<int>(rank);
    return index >= 0 && index < kCollectorRankCount ? kRankNames[index] : "";
}

ENGINE_REGISTER(RankStructure, "RankStructure") {
    type.Field("rankName", &RankStructure::rankName)
        .Field("startRank", &RankStructure::startRank)
        .Field("spr", &RankStructure::spr);
}

// ---- UIBadgeTab ---------------------------------------------------------------------------------

void UIBadgeTab::Awake() {
    BindLinkButton();
    if (loginButton) {
        loginButton->onClick.RemoveAllListeners();
        loginButton->onClick.AddListener(this, [] {
            // The sign-in state is read at the click and not when the listener is bound, so the
            // button does nothing for a player who has signed in since.
            if (!SignedIn()) PlatformAuthManager::OpenLoginScreen();
        });
    }
    // The overlays depend on the sign-in state, so a login redraws the card. The handle is kept
    // for OnDestroy, since the listener uses this object.
    loggedIn_ = PlatformAuthManager::onLoggedIn.Subscribe(this, [this] { Refresh(); });
}

void UIBadgeTab::OnDestroy() {
    PlatformAuthManager::onLoggedIn.Unsubscribe(loggedIn_);
}

// Called from both Awake and Setup; clearing the listeners first leaves one however often it runs,
// so one click opens the screen once.
void UIBadgeTab::BindLinkButton() {
    if (!linkButton) return;
    linkButton->onClick.RemoveAllListeners();
    linkButton->onClick.AddListener(this, [] {
        if (PlatformLoginScreen* screen = PlatformLoginScreen::instance.get())
            screen->Show();
        else
            engine::Debug::LogError("UIBadgeTab: no wallet-link screen to open");
    });
}

// Only stores the badge. Nothing is drawn until Refresh is called, and Refresh returns at once if
// no badge has been stored.
void UIBadgeTab::Setup(BadgeData data) {
    data_ = std::move(data);
    BindLinkButton();
}

// Throws so that a caller passing an achievement fails at the call instead of ending up with a
// blank card.
void UIBadgeTab::Setup(const Achievement&) {
    throw Velloran::NotImplementedException("UIBadgeTab is set up with a platform badge, not an achievement.");
}

engine::Task<void> UIBadgeTab::Refresh() {
    if (!data_) co_return;
    engine::Ref<UIBadgeTab> self(this);
    // A copy, because Setup can replace data_ during the download; this way the picture, texts and
    // overlays all belong to the same badge.
    const BadgeData b = *data_;
    // The picture is fetched only for a visible card, but texts and overlays are set either way. A
    // visible card gets them after the download ends, and a failed download leaves the old texture
    // in place.
    if (gameObject()->activeInHierarchy()) {
        engine::Debug::Log("downloading image: " + b.imageUrl);
        const auto image = co_await KorrinSDK::RemoteImageCache::DownloadIconImage(b.imageUrl, nullptr, true);
        if (!self) co_return;
        if (image && image->texture && badge) badge->set_texture(image->texture.get());
    }
    const bool signedIn = SignedIn();
    // At most one of the three overlays shows: locked for an unclaimed badge, login for a claimed
    // one while signed out, and the wallet overlay for a claimed one while signed in without a
    // wallet. A claimed badge of a signed-in player with a wallet shows none.
    SetActive(lockedOverlay, !b.claimed);
    SetProfileText(lockedDesc, b.description);
    SetActive(loginOverlay, b.claimed && !signedIn);
    // With no settings object the wallet overlay stays hidden, just as when enableIMX is off.
    const GlimmoraSettings* balance = GlimmoraSettings::instance();
    SetActive(imxOverlay, signedIn && !GameManager::reviewMode && b.claimed && !PlatformAuthManager::HasWallet() &&
                             balance && balance->enableIMX);
    SetProfileText(rankTitle, b.name);
    SetProfileText(rankDesc, b.description);
}

// ---- UIMedalUnlocked ----------------------------------------------------------------------------

UIMedalUnlocked::UIMedalUnlocked() {
    RegisterMessage("OnClickCloseMedals", [this] { OnClickCloseMedals(); });
}

void UIMedalUnlocked::Awake() {
    instance = this;
    UIPanel::Awake();
}

// The title and number describe the current rank, while the picture, the sentence and the logged
// event describe the unlocked one, so both have to be filled in by the caller.
void UIMedalUnlocked::ShowMedal(const MedalProgressionMetaData& data) {
    UIPanel::Show();
    SetProfileText(rankTitle, CollectorRankName(data.currentRank.rankName));
    // The number shown is the one-based place of the current rank in the profile screen's list,
    // matched on both name and start: index 4 shows 5. Without a screen or a match the -1 stays
    // and 0 is shown.
    int position = -1;
    if (UIProfileScreen* profile = UIProfileScreen::Instance.get()) {
        const auto& ranks = profile->rankStructures;
        for (std::size_t i = 0; i < ranks.size(); ++i)
            if (ranks[i].rankName == data.currentRank.rankName && ranks[i].startRank == data.currentRank.startRank) {
                position = static_cast<int>(i);
                break;
            }
    }
    SetProfileText(rank, std::to_string(position + 1));
    if (rankIMG) rankIMG->set_sprite(data.unlockedRank.spr.get());
    // Printed as it comes, so rankProgress must already be a percentage and not a fraction.
    SetProfileText(rankProgress, engine::ToString(data.rankProgress) + "%");
    Haptics::Play(HapticPreset::LightImpact);
    const std::string unlocked = CollectorRankName(data.unlockedRank.rankName);
    SetProfileText(rankType, "A <color=yellow>" + unlocked + "</color> MEDAL HAS BEEN ADDED TO YOUR COLLECTION");
    GameAnalytics::LogBadgeClaimed(unlocked);
}

void UIMedalUnlocked::OnClickCloseMedals() {
    // Closing a medal is what leads a new player to the profile; the call does nothing once the
    // onboarding is done.
    UIProfileScreen::StartProfileOnboarding();
    Haptics::Play(HapticPreset::LightImpact);
    HideInstant();
}

// ---- UIProfileScreen ----------------------------------------------------------------------------

UIProfileScreen::UIProfileScreen() {
    RegisterMessage("OnClickBadgeInfo", [this] { OnClickBadgeInfo(); });
    RegisterMessage("OnClickShardInfo", [this] { OnClickShardInfo(); });
    RegisterMessage("OnClickNFTBoostInfo", [this] { OnClickNFTBoostInfo(); });
    RegisterMessage("OnClickOnboardingBtn", [this] { OnClickOnboardingBtn(); });
}

void UIProfileScreen::Awake() {
    if (UIProfileScreen* kept = Instance.get(); kept && kept != this) {
        // The kept screen takes this island's profile button, hidden while the onboarding has
        // neither begun in this run nor been completed.
        if (tab) {
            kept->tab = tab;
            tab->set_alpha(OnboardingDone() || onboardingBegun_ ? 1.0f : 0.0f);
        }
        // The return leaves registered_ false, so Start and OnDestroy of this duplicate skip their
        // work and do not touch subscriptions it never made.
        engine::Object::Destroy(gameObject());
        return;
    }
    UIPanel::Awake();
    SetActive(noBadge, false);
    SetActive(loading, false);
    // The root is passed, so the whole hierarchy that holds the panel outlives a scene load
    // together with it.
    engine::Object::DontDestroyOnLoad(gameObject()->transform()->root()->gameObject());
    Instance = this;
    registered_ = true;
    // The handlers use this object, so each handle is kept and OnDestroy removes exactly these
    // subscriptions.
    tamed_ = WildCreatureCharacter::OnEnemyTamed.Subscribe(this, [this](Animal*, IslandScene) { RefreshBadges(); });
    loggedIn_ = PlatformAuthManager::onLoggedIn.Subscribe(this, [this] { ApplySignInOverlay(false); });
    walletLinked_ = KorrinSDK::WalletLogin::onWalletLinked.Subscribe(this, [this] { RefreshBadges(); });
}

void UIProfileScreen::Start() {
    if (!registered_) return;
    // The shard flag comes from the remote config, so the section waits for it if needed. The
    // listener captures a bare pointer to this screen, which is why OnDestroy removes it by the id
    // stored here.
    if (RemoteConfigReader::IsReady())
        SetShardSection();
    else
        remoteReady_ = RemoteConfigReader::AddInitializedListener([this] { SetShardSection(); });
    if (tab) tab->set_alpha(OnboardingDone() ? 1.0f : 0.0f);
    RefreshRank();
    RefreshBadges();
}

void UIProfileScreen::OnDestroy() {
    if (!registered_) return;
    WildCreatureCharacter::OnEnemyTamed.Unsubscribe(tamed_);
    PlatformAuthManager::onLoggedIn.Unsubscribe(loggedIn_);
    KorrinSDK::WalletLogin::onWalletLinked.Unsubscribe(walletLinked_);
    RemoteConfigReader::RemoveInitializedListener(remoteReady_);
    remoteReady_ = 0;
}

// Spreads the ranks evenly over the number of creature kinds. With twelve ranks and 66 kinds, 33
// tamed gives 33 / 66 * 11 = 5.5, so index 5, LEGEND. The last rank needs as many tamed as there
// are kinds, and more than that is clamped to it.
int UIProfileScreen::RankIndex(int tamed, int kinds) {
    if (tamed <= 0 || kinds <= 0) return 0;
    constexpr float top = static_cast<float>(kCollectorRankCount - 1);
    const float x = std::clamp(static_cast<float>(tamed) / static_cast<float>(kinds) * top, 0.0f, top);
    return static_cast<int>(std::floor(x));
}

void UIProfileScreen::RefreshRank() {
    const int tamed = TrainerStats::GetTotalAnimalsTamed();
    const int kinds = CreatureKinds();
    const int a = RankIndex(tamed, kinds);
    SetProfileText(rankTitle, std::string(CollectorRankName(static_cast<CollectorRank>(a))) + " COLLECTOR");
    if (a < kCollectorRankCount - 1) {
        // Here s is the number of creatures per rank step, and p is how far the player is into the
        // current step. With twelve ranks, 66 kinds and 33 tamed, s is 6, rank 5 starts at 30 and
        // p is (33 - 30) / 6 = 0.5: the text reads 50% and the number 6.
        const float s = static_cast<float>(kinds) / static_cast<float>(kCollectorRankCount - 1);
        const float span = s * static_cast<float>(a + 1) - s * static_cast<float>(a);
        float p = span > 0 ? (static_cast<float>(tamed) - s * static_cast<float>(a)) / span : 0.0f;
        // The rank and its start are worked out by separate float calculations, so at a step
        // boundary p can land slightly outside 0 to 1.
        p = std::clamp(p, 0.0f, 1.0f);
        SetProfileText(rankSliderSubtext, engine::Format(p * 100.0f, "F0") + "%");
        SetProfileText(rankNumber, std::to_string(a + 1));
        // Scaled by the slider's own maximum, so the bar is right whatever range the scene gives
        // it.
        if (rankSlider) rankSlider->set_value(p * rankSlider->maxValue());
    } else {
        SetProfileText(rankSliderSubtext, "100%");
        SetProfileText(rankNumber, std::to_string(a + 1));
        if (rankSlider) rankSlider->set_value(1);
    }
}

// Answers only at the exact total where a rank begins: with a startRank of 10, a total of 10 finds
// it and 11 finds nothing. The search starts at index 1, so the first rank is never returned.
std::optional<RankStructure> UIProfileScreen::GetRankStartingAt() const {
    const int total = TrainerStats::GetTotalAnimalsTamed();
    for (std::size_t i = 1; i < rankStructures.size(); ++i)
        if (rankStructures[i].startRank == total) return rankStructures[i];
    return std::nullopt;
}

std::vector<BadgeData> UIProfileScreen::DisplayList(const std::vector<BadgeData>& badges) {
    std::vector<BadgeData> listed;
    auto listedAlready = [&](const std::string& id) {
        return std::any_of(listed.begin(), listed.end(), [&](const BadgeData& b) { return b.id == id; });
    };
    // Claimed badges come first and may use up all kMaxBadgeTabs places, leaving none for locked
    // ones. A badge that is claimed but has hasBadge false is in neither pass and is not listed.
    for (const BadgeData& b : badges)
        if (b.claimed && b.hasBadge && listed.size() < kMaxBadgeTabs) listed.push_back(b);
    // The category is the outer loop, so unclaimed badges are grouped by category and keep their
    // incoming order within it. The id check drops an unclaimed record whose badge is already
    // listed.
    for (const char* category : kBadgeCategories)
        for (const BadgeData& b : badges)
            if (!b.claimed && b.type == category && !listedAlready(b.id) && listed.size() < kMaxBadgeTabs)
                listed.push_back(b);
    return listed;
}

// Takes the longest streak and not the sum: days 2 and 5 give "5 days", a single 1 gives "1 day",
// and an empty list gives "0 days".
std::string UIProfileScreen::StreakLine(const std::vector<KorrinSDK::Data::GameDailyStreak>& streaks) {
    int days = 0;
    for (const auto& streak : streaks) days = std::max(days, static_cast<int>(streak.day));
    return "Daily streak: " + std::to_string(days) + (days == 1 ? " day" : " days");
}

engine::Task<void> UIProfileScreen::RefreshBadges() {
    engine::Ref<UIProfileScreen> self(this);
    SetActive(noBadge, false);
    // Goes from the last child to the first, so the remaining indexes stay valid even if a child
    // leaves at once. Every child is destroyed, so badgeTemplate must not be placed under parent.
    if (engine::Transform* container = parent.get())
        for (int i = container->childCount() - 1; i >= 0; --i)
            engine::Object::Destroy(container->GetChild(i)->gameObject());
    SetActive(loading, true);
    const auto data = co_await KorrinSDK::BadgeService::GetBadgeData();
    // The screen can be destroyed during either request, so the check is repeated after each wait
    // before a member is used.
    if (!self) co_return;
    const auto streaks = co_await KorrinSDK::DailyStreakApi::GetUserGameDailyStreaks();
    if (!self) co_return;
    SetProfileText(dailyStreak, StreakLine(streaks));
    SetActive(loading, false);
    std::vector<engine::Ref<UIBadgeTab>> tabs;
    if (badgeTemplate && parent)
        for (const BadgeData& b : DisplayList(data.badges)) {
            engine::GameObject* copy = engine::Object::Instantiate(badgeTemplate->gameObject(), parent.get());
            auto* created = copy ? copy->GetComponent<UIBadgeTab>() : nullptr;
            if (!created) continue;
            // The card is activated before its Refresh below, because Refresh downloads the
            // picture only for an object that is active in the hierarchy.
            copy->SetActive(true);
            created->Setup(b);
            tabs.emplace_back(created);
        }
    // Also reached when badges exist but no card could be made, for example without a template.
    if (tabs.empty()) SetActive(noBadge, true);
    // The refreshes are not awaited, so a slow picture on one card does not hold up the others.
    for (auto& created : tabs)
        if (created) created->Refresh();
}

engine::Task<void> UIProfileScreen::SetShardSection() {
    engine::Ref<UIProfileScreen> self(this);
    // The default keeps the section on when the config has no value; found tells that case apart
    // from a real "true".
    const auto [found, text] = RemoteConfigReader::GetString("ENABLE_SHARD_SECTION", "true");
    ENABLE_SHARD_SECTION = PlatformRemoteFlags::ReadsTrue(text);
    SetProfileText(bronze, "loading...");
    SetProfileText(silver, "loading...");
    SetProfileText(gold, "loading...");
    ApplySignInOverlay(false);
    // Without a value outside the editor, the whole method runs again after a second, and again
    // until the flag is found. Until then the counts are not requested and the texts stay at
    // "loading...". The editor goes on with the default.
    if (!found && !engine::Application::isEditor()) {
        DelayedInvoker::Schedule(
            [self] {
                // The check ends the chain of retries once the screen is destroyed.
                if (self) self->SetShardSection();
            },
            1.0f);
        co_return;
    }
    const auto counts = co_await KorrinSDK::ShardCardApi::GetUserShardCards();
    if (!self) co_return;
    SetProfileText(bronze, Grouped(counts.bronze));
    SetProfileText(silver, Grouped(counts.silver));
    SetProfileText(gold, Grouped(counts.gold));
}

engine::Task<void> UIProfileScreen::RefreshNFTBoosted() {
    engine::Ref<UIProfileScreen> self(this);
    const bool holder = co_await KorrinSDK::HolderApi::GetIsNFTHolder();
    if (!self) co_return;
    SetActive(NFTBoostedBanner, holder);
}

// Shown only when login is offered and the player is neither signed in nor on a Google Play login.
// Review mode hides it only for callers that pass true, which in this code is Show.
void UIProfileScreen::ApplySignInOverlay(bool consultReviewMode) {
    const bool review = consultReviewMode && KorrinSDK::KorrinSettings::reviewMode;
    SetActive(signInOverlay, KorrinSDK::KorrinSettings::showKorrinLogin && !review && !SignedIn() &&
                                !PlatformAuthManager::IsGooglePlayLogin());
}

void UIProfileScreen::Show() {
    UIPanel::Show();
    onProfilePageOpened.Raise();
    // Reads the flag as the last SetShardSection left it; a value read by the call further down
    // changes the sections at the next Show.
    SetActive(shardSection, ENABLE_SHARD_SECTION);
    SetActive(statsSection, !ENABLE_SHARD_SECTION);
    Haptics::Play(HapticPreset::LightImpact);
    // Hidden until the holder check answers, so a banner from an earlier opening does not stay up
    // during the request.
    SetActive(NFTBoostedBanner, false);
    RefreshNFTBoosted();
    RefreshBadges();
    SetShardSection();
    SetActive(visitHubButton, KorrinSDK::KorrinSettings::showKorrinLogin && SignedIn());
    // Written on any opening, not just through the onboarding button, so a player who finds the
    // page alone is not led to it later.
    engine::PlayerPrefs::SetInt(kOnboardingKey, 1);
    SetActive(onboardingObject, false);
    SetProfileText(consecutiveWins, Grouped(TrainerStats::GetConsecutiveWins()));
    SetProfileText(animalsCaught, Grouped(TrainerStats::GetTotalAnimalsTamed()));
    SetProfileText(islandTilesBought, Grouped(TrainerStats::GetTotalTilesBought()));
    // Comes after SetShardSection because that method also sets the overlay, without regard to
    // review mode.
    ApplySignInOverlay(true);
}

// Static because the medal popup calls it without a reference to the screen; with no screen alive,
// nothing is marked as begun.
void UIProfileScreen::StartProfileOnboarding() {
    if (OnboardingDone()) return;
    UIProfileScreen* screen = Instance.get();
    if (!screen) return;
    // The stored key is not set until Show, so this flag is what lets Awake keep the tab button
    // visible on another island in the meantime.
    onboardingBegun_ = true;
    if (screen->tab) screen->tab->set_alpha(1);
    SetActive(screen->onboardingObject, true);
}

void UIProfileScreen::OnClickOnboardingBtn() {
    // Show sets the key, so a second press of the button does nothing.
    if (OnboardingDone()) return;
    SetActive(onboardingObject, false);
    Show();
}

void UIProfileScreen::OnClickBadgeInfo() {
    if (infoScreen)
        infoScreen->ShowInfo("Badges",
                             "Badges are symbols of your achievements. Badges give you shards that can be used in the "
                             "Tovel Hub.");
}

void UIProfileScreen::OnClickShardInfo() {
    if (infoScreen)
        infoScreen->ShowInfo("Shards",
                             "Shards can be used to open chests and redeemed for rewards. With lots of exciting "
                             "prizes visit the Tovel hub to redeem");
}

void UIProfileScreen::OnClickNFTBoostInfo() {
    if (infoScreen)
        infoScreen->ShowInfo("NFT Holder!",
                             "Because you hold an tovel or glimmora NFT, you get exclusive extra boosts: \n  - 1 "
                             "extra daily spin\n  - 1 extra shard from completing tasks!");
}

ENGINE_REGISTER(UIBadgeTab, "UIBadgeTab", engine::MonoBehaviour) {
    type.Field("badge", &UIBadgeTab::badge)
        .Field("lockedOverlay", &UIBadgeTab::lockedOverlay)
        .Field("imxOverlay", &UIBadgeTab::imxOverlay)
        .Field("loginOverlay", &UIBadgeTab::loginOverlay)
        .Field("lockedDesc", &UIBadgeTab::lockedDesc)
        .Field("rankTitle", &UIBadgeTab::rankTitle)
        .Field("rankDesc", &UIBadgeTab::rankDesc)
        .Field("linkButton", &UIBadgeTab::linkButton)
        .Field("loginButton", &UIBadgeTab::loginButton);
}
ENGINE_REGISTER(UIMedalUnlocked, "UIMedalUnlocked", UIPanel) {
    RegisterUIPanelFields<UIMedalUnlocked>(type);
    type.Field("rankTitle", &UIMedalUnlocked::rankTitle)
        .Field("rankType", &UIMedalUnlocked::rankType)
        .Field("rank", &UIMedalUnlocked::rank)
        .Field("rankProgress", &UIMedalUnlocked::rankProgress)
        .Field("rankIMG", &UIMedalUnlocked::rankIMG)
        .Field("rankSlider", &UIMedalUnlocked::rankSlider);
}
// The registered name has a "Korrin." prefix that the class name lacks, so whatever refers to this
// type by name needs the full string.
ENGINE_REGISTER(UIProfileScreen, "Korrin.UIProfileScreen", UIPanel) {
    RegisterUIPanelFields<UIProfileScreen>(type);
    type.Field("tab", &UIProfileScreen::tab)
        .Field("onboardingObject", &UIProfileScreen::onboardingObject)
        .Field("rankTitle", &UIProfileScreen::rankTitle)
        .Field("rankNumber", &UIProfileScreen::rankNumber)
        .Field("rankSliderSubtext", &UIProfileScreen::rankSliderSubtext)
        .Field("rankSlider", &UIProfileScreen::rankSlider)
        .Field("consecutiveWins", &UIProfileScreen::consecutiveWins)
        .Field("animalsCaught", &UIProfileScreen::animalsCaught)
        .Field("islandTilesBought", &UIProfileScreen::islandTilesBought)
        .Field("statsSection", &UIProfileScreen::statsSection)
        .Field("shardSection", &UIProfileScreen::shardSection)
        .Field("bronze", &UIProfileScreen::bronze)
        .Field("silver", &UIProfileScreen::silver)
        .Field("gold", &UIProfileScreen::gold)
        .Field("dailyStreak", &UIProfileScreen::dailyStreak)
        .Field("badgeTemplate", &UIProfileScreen::badgeTemplate)
        .Field("parent", &UIProfileScreen::parent)
        .Field("noBadge", &UIProfileScreen::noBadge)
        .Field("loading", &UIProfileScreen::loading)
        .Field("visitHubButton", &UIProfileScreen::visitHubButton)
        .Field("signInOverlay", &UIProfileScreen::signInOverlay)
        .Field("NFTBoostedBanner", &UIProfileScreen::NFTBoostedBanner)
        .Field("infoScreen", &UIProfileScreen::infoScreen)
        .Field("rankStructures", &UIProfileScreen::rankStructures);
}

namespace {
ENGINE_RUN_RESET([] {
    UIProfileScreen::onProfilePageOpened.Clear();
    // Back to the same default that SetShardSection uses when the config has no value, so a flag
    // turned off in one run does not hide the section at the start of the next.
    UIProfileScreen::ENABLE_SHARD_SECTION = true;
    UIProfileScreen::ResetRun();
});
}  // namespace
