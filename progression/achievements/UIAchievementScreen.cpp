/*
 * Showing the panel fetches the badge data once, then fills the header and rebuilds the list from
 * that single answer. The list build waits for each row in turn, so a newer build can overtake it,
 * and a generation counter decides which one may go on. A redemption, and a login that removes the
 * sign-in overlay, both lead back into Show and start the whole path again. Until the static flag
 * progressBackfilled is set, a finished list build also starts the score backfill, which reports
 * through that flag and does not depend on the screen staying alive.
 */
#include "progression/achievements/UIAchievementScreen.h"

#include <deque>
#include <exception>

#include "creatures/definitions/Animal.h"
#include "creatures/squad/SquadManager.h"
#include "engine/async/Async.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/CompositeFormat.h"
#include "engine/text/StringUtil.h"
#include "engine/time/Time.h"
#include "foundation/effects/Haptics.h"
#include "foundation/scheduling/TweenEngine.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/scores/ScoreReporter.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_features/profile/UIProfileScreen.h"
#include "platform_features/rewards/UIRewardShowcase.h"
#include "progression/achievements/UIAchievementProgress.h"
#include "progression/achievements/UIAchievementTrackerReward.h"
#include "world/ui/SmallPanels.h"

using KorrinSDK::BadgeService;
using KorrinSDK::ScoreReporter;
using BadgeData = Achievement::BadgeData;

// trackerRow is not registered with the other references because RefreshList creates the bar and
// assigns it at run time.
ENGINE_REGISTER(UIAchievementScreen, "UIAchievementScreen", UIPanel) {
    RegisterUIPanelFields<UIAchievementScreen>(type);
    type.Field("listParent", &UIAchievementScreen::listParent)
        .Field("noAchievementFound", &UIAchievementScreen::noAchievementFound)
        .Field("achievementProgressTxt", &UIAchievementScreen::achievementProgressTxt)
        .Field("topBar", &UIAchievementScreen::topBar)
        .Field("achievementProgressPrefab", &UIAchievementScreen::achievementProgressPrefab)
        .Field("achivementTracker", &UIAchievementScreen::achivementTracker)
        .Field("rewardScreen", &UIAchievementScreen::rewardScreen)
        .Field("descriptorBox", &UIAchievementScreen::descriptorBox)
        .Field("signInOverlay", &UIAchievementScreen::signInOverlay)
        .Field("nonSignedInTopBar", &UIAchievementScreen::nonSignedInTopBar)
        .Field("unmask", &UIAchievementScreen::unmask)
        .Field("unmaskOverlay", &UIAchievementScreen::unmaskOverlay);
}

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

int ClaimedCount(const std::vector<BadgeData>& badges) {
    int claimed = 0;
    for (const BadgeData& badge : badges) claimed += badge.claimed ? 1 : 0;
    return claimed;
}

// Matches on the platform badge's name, not its id, and the first entry with that name wins. The
// result is null without a database or a match, and RefreshList then uses the Init overload that
// takes no local achievement.
Achievement* LocalAchievementOf(const BadgeData& badge) {
    auto* database = AchievementDatabase::instance();
    if (!database) return nullptr;
    for (const engine::Ref<Achievement>& entry : database->list)
        if (Achievement* achievement = entry.get(); achievement && achievement->badgeName == badge.name)
            return achievement;
    return nullptr;
}

// Links an event to its badge through the badge id in the event's category parameters. Events
// without such parameters are skipped, and the first match is returned as a copy.
std::optional<KorrinSDK::Data::EventData> EventOf(const BadgeData& badge,
                                                  const std::vector<KorrinSDK::Data::EventData>& events) {
    for (const auto& event : events)
        if (event.categoryParameters && event.categoryParameters->badgeId == badge.id) return event;
    return std::nullopt;
}

std::optional<KorrinSDK::Data::DailyStreakReward> StreakRewardOf(
    const BadgeData& badge, const std::vector<KorrinSDK::Data::DailyStreakReward>& rewards) {
    for (const auto& reward : rewards)
        if (reward.badge && reward.badge->id == badge.id) return reward;
    return std::nullopt;
}

// The scale is zeroed first so that the object is not seen at full size before the tween starts.
void ScaleIn(engine::Transform* shown) {
    shown->set_localScale({0, 0, 0});
    TweenEngine::ScaleIn(0.3f, shown);
}
}  // namespace

// ---- Panel --------------------------------------------------------------------------------------------

void UIAchievementScreen::Awake() {
    instance = this;
    UIPanel::Awake();
    // The prefab is only a template for Instantiate, so it stays hidden, and RefreshList activates
    // each copy it makes.
    if (achievementProgressPrefab) achievementProgressPrefab->gameObject()->SetActive(false);
    // Both handlers capture this as a bare pointer, so OnDestroy has to unsubscribe with the same
    // key or a later event would call into a destroyed screen.
    Achievement::onRedeemAchievement.Subscribe(
        this, [this](Achievement* achievement, const BadgeData& badge,
                     const std::vector<Achievement::ShardCardData>& cards) {
            OnAchievementRedeemed(achievement, badge, cards);
        });
    KorrinSDK::PlatformAuthManager::onLoggedIn.Subscribe(this, [this] { OnLoggedIn(); });
}

void UIAchievementScreen::OnDestroy() {
    Achievement::onRedeemAchievement.UnsubscribeAll(this);
    KorrinSDK::PlatformAuthManager::onLoggedIn.UnsubscribeAll(this);
}

void UIAchievementScreen::Show() {
    UIPanel::Show();
    ShowRoutine();
}

engine::Task<void> UIAchievementScreen::ShowRoutine() {
    // The screen can be destroyed while the badge data is on its way. This reference tells the
    // resumed code whether its members may still be touched.
    engine::Ref<UIAchievementScreen> self(this);
    const bool overlay = ApplySignInOverlay(true);
    SetShown(noAchievementFound, !overlay);
    SetShown(topBar, !overlay);
    const BadgeDataResult data = co_await BadgeService::GetBadgeData();
    if (!self) co_return;
    onOpenScreen.Raise();
    try {
        RefreshHeader(data);
        // The list build is not awaited. It takes the data by value because its waits can go on
        // after this routine and its local result are gone.
        RefreshList(data);
    } catch (const std::exception& e) {
        engine::Debug::LogException(e, this);
    }
}

// The overlay needs the login setting to be on and none of the three login checks to hold. Review
// mode suppresses it only for callers that pass true, which ShowRoutine does and OnLoggedIn does
// not.
bool UIAchievementScreen::ApplySignInOverlay(bool consultReviewMode) {
    using KorrinSDK::PlatformAuthManager;
    const bool wanted = KorrinSDK::KorrinSettings::showKorrinLogin && !PlatformAuthManager::IsLoggedInAsUser() &&
                        !PlatformAuthManager::IsAppCheckLogin() && !PlatformAuthManager::IsGooglePlayLogin() &&
                        !(consultReviewMode && KorrinSDK::KorrinSettings::reviewMode);
    SetShown(signInOverlay, wanted);
    SetShown(nonSignedInTopBar, wanted);
    return wanted;
}

void UIAchievementScreen::Hide() {
    Haptics::Play(HapticPreset::LightImpact);
    SetShown(unmaskOverlay, false);
    UIPanel::Hide();
}

void UIAchievementScreen::HideInstant() {
    UIPanel::Hide();
    Haptics::Play(HapticPreset::LightImpact);
    if (UIProfileScreen* profile = UIProfileScreen::Instance.get()) profile->StartProfileOnboarding();
}

// After Hide, the profile onboarding is started here and not in Hide itself, so it begins once the
// closing animation has ended.
void UIAchievementScreen::OnHideAnimationFinished() {
    UIPanel::OnHideAnimationFinished();
    if (UIProfileScreen* profile = UIProfileScreen::Instance.get()) profile->StartProfileOnboarding();
}

void UIAchievementScreen::OnClickPurchaseMoreCurrency() {
    if (ShopScreen* shop = ShopScreen::instance.get()) shop->Show();
}

void UIAchievementScreen::ShowInfo(const std::string& title, const std::string& text) {
    if (UIDescriptorBox* box = descriptorBox.get()) box->ShowInfo(title, text);
}

void UIAchievementScreen::HideClaimHighlight() {
    SetShown(unmaskOverlay, false);
}

// ---- Header and list ----------------------------------------------------------------------------------

void UIAchievementScreen::RefreshHeader(const BadgeDataResult& data) {
    // This is the bar of the previous list build, since ShowRoutine refreshes the header before
    // the list. It is null on the first showing.
    UIAchievementTrackerReward* bar = trackerRow.get();
    if (data.badges.empty()) {
        // The empty-list notice gives way to the sign-in overlay, so the two are not shown
        // together.
        SetShown(noAchievementFound, !(signInOverlay && signInOverlay->activeSelf()));
        SetShown(topBar, false);
        if (bar) bar->gameObject()->SetActive(false);
        return;
    }
    SetShown(noAchievementFound, false);
    SetShown(topBar, true);
    if (achievementProgressTxt)
        achievementProgressTxt->set_text(
            engine::StringFormat("{0}/{1}", ClaimedCount(data.badges), static_cast<int>(data.badges.size())));
    if (bar) bar->gameObject()->SetActive(true);
}

const std::vector<std::string>& UIAchievementScreen::ListedTypes() {
    static const std::vector<std::string> types{"character", "capture", "fishing", "duel", "daily"};
    return types;
}

// Sorts the badges into one queue per listed type, then takes one from the front of each queue per
// round until a round finds nothing. With character badges c1, c2, c3, fishing badge f1 and duel
// badge d1 the result is c1, f1, d1, c2, c3. Claimed badges and badges of unlisted types are
// dropped, and the order within a type is kept.
std::vector<BadgeData> UIAchievementScreen::InterleaveUnclaimed(const std::vector<BadgeData>& badges) {
    std::vector<std::deque<BadgeData>> queues(ListedTypes().size());
    for (const BadgeData& badge : badges) {
        if (badge.claimed) continue;
        for (size_t i = 0; i < ListedTypes().size(); ++i)
            if (badge.type == ListedTypes()[i]) queues[i].push_back(badge);
    }
    std::vector<BadgeData> interleaved;
    for (bool any = true; any;) {
        any = false;
        for (std::deque<BadgeData>& queue : queues) {
            if (queue.empty()) continue;
            interleaved.push_back(std::move(queue.front()));
            queue.pop_front();
            any = true;
        }
    }
    return interleaved;
}

engine::Task<void> UIAchievementScreen::RefreshList(BadgeDataResult data) {
    engine::Ref<UIAchievementScreen> self(this);
    engine::Transform* parent = listParent.get();
    if (!parent) co_return;
    // A redemption shows the screen again while a list may still be building: the newer build
    // owns the list, and the older one stops at its next step instead of adding rows to it.
    const int generation = ++listGeneration_;
    // If build 4 is waiting in a row's Init when build 5 starts, build 4 resumes, finds 5 in the
    // counter and stops. The self test comes first because the counter belongs to the screen.
    auto superseded = [&self, generation] { return !self || self->listGeneration_ != generation; };
    // Counting down keeps the remaining child indices valid even if a destroyed child leaves its
    // parent at once.
    for (int i = parent->childCount() - 1; i >= 0; --i) engine::Object::Destroy(parent->GetChild(i)->gameObject());
    trackerRow = nullptr;
    std::vector<engine::Ref<UIAchievementProgress>> rows;

    const std::vector<BadgeData> listed = InterleaveUnclaimed(data.badges);
    UIAchievementTrackerReward* bar = nullptr;
    if (!listed.empty() && achivementTracker) {
        bar = engine::Object::Instantiate(achivementTracker.get(), parent);
        bar->gameObject()->SetActive(true);
        bar->Refresh(data);
        bar->transform()->SetAsFirstSibling();
        trackerRow = bar;
        ScaleIn(bar->transform());
    }
    // The loop below waits between rows, and the bar may be destroyed meanwhile. It is therefore
    // reached through this reference from here on, not through the raw pointer.
    engine::Ref<UIAchievementTrackerReward> barRef(bar);

    for (const BadgeData& badge : listed) {
        if (superseded() || !listParent || !achievementProgressPrefab) co_return;
        UIAchievementProgress* row = engine::Object::Instantiate(achievementProgressPrefab.get(), listParent.get());
        engine::Ref<UIAchievementProgress> rowRef(row);
        Achievement* local = LocalAchievementOf(badge);
        row->gameObject()->SetActive(true);
        // The row stays at zero size while Init waits, so a half-filled row is not seen. The tween
        // after Init brings it in.
        row->transform()->set_localScale({0, 0, 0});
        if (local)
            co_await row->Init(badge, local, EventOf(badge, data.badgeEvents),
                               StreakRewardOf(badge, data.dailyStreakRewards));
        else
            co_await row->Init(badge, EventOf(badge, data.badgeEvents), StreakRewardOf(badge, data.dailyStreakRewards));
        if (superseded()) co_return;
        // A row destroyed during its own Init is left out without ending the build.
        if (!rowRef) continue;
        // Index 1 is the place right under the bar. Each later claimable row takes it and pushes
        // the earlier ones down: if A and C are claimable and the build order is A, B, C, the list
        // shows C, A, B. The rows vector keeps the build order.
        if (badge.hasBadge && !badge.claimed) row->transform()->SetSiblingIndex(1);
        rows.push_back(rowRef);
        if (barRef) barRef->transform()->SetAsFirstSibling();
        TweenEngine::ScaleIn(0.3f, row->transform());
    }
    // Raised only by a build that reached its end, so listeners do not get a partial list from a
    // superseded one. With nothing to list, the vector is empty.
    onAchievementsLoaded.Raise(rows);

    if (!rows.empty() && rows.front() && !listed.empty()) {
        const BadgeData& first = rows.front()->achievement;
        // A mask that already has a target is in use, so the claim highlight does not take it
        // over.
        const bool maskFree = !unmask || !unmask->fitTarget;
        if (maskFree && engine::PlayerPrefs::GetInt(UIProfileScreen::kOnboardingKey, 0) != 1 && !claimHighlightShown &&
            first.hasBadge && !first.claimed)
            ShowClaimHighlight(*rows.front());
    }

    if (!progressBackfilled) {
        co_await ScoreReporter::SendScore("LOGGED_IN", 1, false);
        // Set before the backfill starts: a backfill that gives up at once is tried again next time.
        progressBackfilled = true;
        // The continuation uses only static state, so it may run after the screen is gone.
        // IsFaulted is tested before Result so that a failed task is not asked for a value. Either
        // kind of failure clears the flag, and the next list build tries again.
        BackTrackProgress().ContinueWith([](engine::Task<bool>& done) {
            progressBackfilled = !done.IsFaulted() && done.Result();
        });
    }
}

void UIAchievementScreen::ShowClaimHighlight(UIAchievementProgress& first) {
    if (Unmask* mask = unmask.get()) mask->FitTo(first.transform());
    SetShown(unmaskOverlay, true);
    if (engine::Button* button = first.claimBtn.get()) {
        // Its own canvas draws the button, and takes its taps, above the overlay.
        auto* canvas = button->GetComponent<engine::Canvas>();
        // An existing canvas is reused, so the button does not get a second one.
        if (!canvas) canvas = button->gameObject()->AddComponent<engine::Canvas>();
        canvas->set_overrideSorting(true);
        canvas->set_sortingOrder(30);
        engine::Ref<UIAchievementScreen> self(this);
        button->onClick.AddListener(this, [self] {
            if (UIAchievementScreen* screen = self.get()) screen->HideClaimHighlight();
        });
    }
    // The flag belongs to this screen object, so list rebuilds after a redemption do not bring the
    // highlight back.
    claimHighlightShown = true;
}

// ---- Redemption and sign-in ---------------------------------------------------------------------------

void UIAchievementScreen::OnAchievementRedeemed(Achievement* achievement, const BadgeData&,
                                                const std::vector<Achievement::ShardCardData>& shardCards) {
    SetShown(unmaskOverlay, false);
    if (UIRewardShowcase* showcase = rewardScreen.get())
        showcase->ShowRewards(achievement ? &achievement->onCompleteRewards : nullptr, &shardCards, nullptr);
    else
        engine::Debug::LogError("The achievements screen has no reward showcase; the rewards were not paid", this);
    Show();
}

void UIAchievementScreen::OnLoggedIn() {
    // The old state has to be read before ApplySignInOverlay changes it. The list is rebuilt only
    // when the overlay goes from visible to hidden, so a login without an overlay causes no extra
    // fetch.
    const bool wasShown = signInOverlay && signInOverlay->activeSelf();
    const bool shown = ApplySignInOverlay(false);
    if (wasShown && !shown) Show();
}

// ---- Backfill -----------------------------------------------------------------------------------------

namespace {
// A backfill event waits out the reporter's spacing, which would refuse it, and a backfill event is
// never queued for later: false when the platform did not take it.
engine::Task<bool> SendBackfillScore(std::string scoreType) {
    // Checks again every half second, because another score may be sent during the wait and
    // restart the spacing.
    while (engine::Time::time() - ScoreReporter::lastSentTime < ScoreReporter::kSpacingSeconds ||
           ScoreReporter::isSending)
        co_await engine::Delay(0.5);
    co_return co_await ScoreReporter::SendScore(std::move(scoreType), 1, true);
}
}  // namespace

// "Red Fox" becomes "ANIMAL_TAMED_RED_FOX". Blanks must go because QueryScore refuses a type with
// anything but letters, digits and underscores; other characters in the id pass through unchanged.
std::string UIAchievementScreen::TamedScoreType(const std::string& creatureId) {
    return "ANIMAL_TAMED_" + engine::StringUtil::ToUpperInvariant(engine::StringUtil::Replace(creatureId, " ", "_"));
}

// Compares the creatures tamed on the device with the platform's counts and sends one event for
// each one missing. Any failed query or send ends the run with false. A later run starts from
// fresh counts, so events the platform has already counted are not sent again.
engine::Task<bool> UIAchievementScreen::BackTrackProgress() {
    SquadManager* squad = SquadManager::instance.get();
    // Events still waiting to be sent may not be in the platform's counts yet. Backfilling now
    // could report them a second time.
    if (!ScoreReporter::QueuedEvents().empty() || !ScoreReporter::pendingReplay.empty() || !squad)
        co_return false;

    // Works on a copy because the squad's list may change during the waits below. Creatures that
    // are gone by their turn read as null and are skipped.
    std::vector<engine::Ref<Animal>> creatures(squad->list.begin(), squad->list.end());
    int tamed = 0;
    int rare = 0;
    for (const engine::Ref<Animal>& entry : creatures) {
        const Animal* creature = entry.get();
        if (!creature || !creature->IsTamed()) continue;
        ++tamed;
        const std::string scoreType = TamedScoreType(creature->type);
        // The cache is bypassed so that a second creature of the same type is checked against the
        // platform's present count, not an answer from before the event just sent.
        const auto answer = co_await UIAchievementProgress::QueryScore(scoreType, true);
        if (creature->unlockRarity == Animal::UnlockRarity::RARE) ++rare;
        if (!answer.success || !answer.record) co_return false;
        if (answer.record->count == 0) {
            if (!co_await SendBackfillScore(scoreType)) co_return false;
            co_await engine::Delay(kBackfillSpacingSeconds);
        }
    }
    const auto captures = co_await UIAchievementProgress::QueryScore("CAPTURE_ANIMAL", true);
    const auto duels = co_await UIAchievementProgress::QueryScore("WON_DUEL", true);
    if (!captures.success || !captures.record || !duels.success || !duels.record) co_return false;
    // With 6 tamed creatures and a platform count of 4, two events go out, each followed by the
    // spacing delay. A platform count equal to or above the device's gives zero or less, and
    // nothing is sent.
    for (int missing = tamed - captures.record->count; missing > 0; --missing) {
        if (!co_await SendBackfillScore("CAPTURE_ANIMAL")) co_return false;
        co_await engine::Delay(kBackfillSpacingSeconds);
    }
    // The duel score is measured against the number of tamed creatures of RARE unlock rarity.
    for (int missing = rare - duels.record->count; missing > 0; --missing) {
        if (!co_await SendBackfillScore("WON_DUEL")) co_return false;
        co_await engine::Delay(kBackfillSpacingSeconds);
    }
    co_return true;
}

namespace {
// Each run sends its login score and backfill again.
ENGINE_RUN_RESET([] { UIAchievementScreen::progressBackfilled = false; });
}  // namespace
