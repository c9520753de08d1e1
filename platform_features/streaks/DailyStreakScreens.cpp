/*
 * Asks for the two streak lists, merges them into one run of day cells and sends the claim. Each
 * data view requests its list when enabled, and the calendar rebuilds from both lists when either
 * refreshes. After that a cell works by itself: a countdown that runs out asks for the streak list
 * again, and a successful claim asks for both lists and the user record. A rebuild destroys the
 * old cells, even one whose claim is still waiting for its answer.
 */
#include "platform_features/streaks/DailyStreakScreens.h"

#include "engine/core/ObjectFind.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/text/CompositeFormat.h"
#include "engine/time/DateTime.h"
#include "engine/ui/LayoutElement.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/services/PlatformHandlers.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_features/panels/PlatformScreenEvents.h"
#include "platform_features/popup/MessagePopup.h"

using KorrinSDK::PlatformApiClient;
using namespace KorrinSDK::Data;

namespace {

}  // namespace

// ---- Data views ----------------------------------------------------------------------------------

void KorrinUiDailyStreak::OnEnable() {
    RefreshData(GetConfig("dailyStreak"));
}

void KorrinUiDailyStreak::OnRefresh(const DailyStreakList* record) {
    if (record) engine::Debug::Log("got daily streaks: " + std::to_string(record->list.size()));
}

void KorrinUiDailyStreakHistory::OnEnable() {
    RefreshData(GetConfig("dailyStreak/history"));
}

void KorrinUiDailyStreakHistory::OnRefresh(const DailyStreakHistoryList* record) {
    if (record) engine::Debug::Log("got history: " + std::to_string(record->list.size()));
}

// ---- Calendar ------------------------------------------------------------------------------------

void DailyStreakCalendar::Awake() {
    // Both subscriptions are keyed by this, which OnDestroy needs to remove them. They last from
    // Awake to OnDestroy, so a disabled calendar still rebuilds when a list arrives.
    if (allData) allData->onRefreshed.Subscribe(this, [this](const DailyStreakList&) { Refresh(); });
    if (historyData) historyData->onRefreshed.Subscribe(this, [this](const DailyStreakHistoryList&) { Refresh(); });
    // Refresh clones this template and switches each clone on; the template itself stays hidden so
    // that it does not appear as an extra day.
    if (itemTemplate) itemTemplate->gameObject()->SetActive(false);
}

void DailyStreakCalendar::OnDestroy() {
    if (allData) allData->onRefreshed.UnsubscribeAll(this);
    if (historyData) historyData->onRefreshed.UnsubscribeAll(this);
}

// For a guest the cells are removed, so days built during an earlier signed-in session do not stay
// beside the prompt. For a signed-in player the cells change only when a data view refreshes.
void DailyStreakCalendar::OnEnable() {
    PlatformScreenEvents::onScreenShown.Raise("daily streak");
    const bool guest = !KorrinSDK::PlatformAuthManager::IsLoggedInAsUser();
    SetActive(signInPrompt, false);
    if (!guest) return;
    for (auto& cell : cells) {
        if (cell) engine::Object::Destroy(cell->gameObject());
    }
    cells.clear();
    PlatformSignInPath::ShowPrompt(signInPrompt.get());
}

void DailyStreakCalendar::Refresh() {
    for (auto& cell : cells) {
        if (cell) engine::Object::Destroy(cell->gameObject());
    }
    cells.clear();
    // Checked after the clearing, so a missing list leaves an empty calendar and not outdated
    // days. On the first load, the list that arrives first ends here and the second one builds the
    // cells.
    if (!allData || !historyData || !allData->currentData || !historyData->currentData) return;
    SetActive(signInPrompt, false);

    std::vector<DailyStreakDayInfo> days;
    for (const DailyStreakHistory& entry : historyData->currentData->list) {
        DailyStreakDayInfo day;
        day.day = entry.day;
        day.reward = entry.reward;
        day.claimed = true;
        days.push_back(std::move(day));
    }
    // A reference, not a copy: SetTimeLeft works on the view's own record, and it runs before
    // entry is copied into day.streak, the copy the cell's countdown reads.
    std::vector<DailyStreak>& streaks = allData->currentData->list;
    for (std::size_t i = 0; i < streaks.size(); ++i) {
        DailyStreak& entry = streaks[i];
        entry.SetTimeLeft(entry.timeLeft);
        DailyStreakDayInfo day;
        day.reward = entry.reward;
        day.timeLeft = entry.timeLeft;
        day.day = entry.day;
        day.streak = entry;
        // Only the first day of the list can be available. If the first two entries both have
        // timeLeft 0, the first is available and the second is not; if the first has 5, none is.
        day.available = i == 0 && entry.timeLeft <= 0;
        days.push_back(std::move(day));
    }
    if (!itemTemplate) return;
    // Claimed days were added first, so a limit cuts the furthest days to come. The loop indexes
    // days directly, so the result must not exceed days.size().
    const std::size_t shown = PlatformListBudget::Rows(days.size(), "daily-streak days");
    engine::Transform* parent = itemTemplate->transform()->parent();
    for (std::size_t i = 0; i < shown; ++i) {
        DailyStreakDayCell* cell = engine::Object::Instantiate(itemTemplate.get(), parent);
        cell->transform()->set_localScale(engine::Vector3::one);
        cell->gameObject()->SetActive(true);
        cell->Refresh(days[i]);
        cells.emplace_back(cell);
    }
    if (layout) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(layout.get());
}

// ---- Day cell ------------------------------------------------------------------------------------

engine::Sprite* DailyStreakDayCell::PickIcon(double reward) const {
    // Finds the highest threshold the reward reaches; gemIcons needs no order. With thresholds 50,
    // 0 and 10, a reward of 20 skips 50, takes 0, then replaces it with 10. On equal thresholds
    // the later entry wins. A reward below every threshold gives null.
    const IconSetup* best = nullptr;
    for (const IconSetup& setup : gemIcons) {
        if (setup.rewardRequiredToShow <= reward && (!best || setup.rewardRequiredToShow >= best->rewardRequiredToShow))
            best = &setup;
    }
    return best ? best->icon.get() : nullptr;
}

void DailyStreakDayCell::Refresh(const DailyStreakDayInfo& day) {
    SetActive(loadingOverlay, false);
    dayInfo = day;
    for (const auto& text : dayText) {
        if (text) text->set_text(engine::StringFormat("Day {0}", day.day));
    }
    for (const auto& text : amountText) {
        if (text) text->set_text(engine::StringFormat("{0}", day.reward));
    }
    engine::Sprite* sprite = PickIcon(day.reward);
    for (const auto& image : icon) {
        if (image) image->set_sprite(sprite);
    }
    SetActive(claimedOverlay, day.claimed);
    SetActive(availableOverlay, day.available && !day.claimed);
    if (claimButton) claimButton->onClick.AddListener(this, [this] { OnClickClaim(); });
    // Claimed days carry no streak, so they do not count down. Stopping the old handle first keeps
    // a single countdown per cell.
    if (dayInfo.streak && dayInfo.streak->timeLeft > 0) {
        if (countdown_) StopCoroutine(countdown_);
        countdown_ = StartCoroutine(Countdown());
    }
}

// Updates the time text once a second until the day is due, then requests a new streak list and
// ends. The cell does not mark itself available; that takes a Refresh with new day data.
engine::Routine DailyStreakDayCell::Countdown() {
    for (;;) {
        if (!dayInfo.streak) co_return;
        const DailyStreak& streak = *dayInfo.streak;
        const engine::DateTime due = streak.lastUpdated + engine::TimeSpan::FromHours(streak.GetTimeLeft());
        if (engine::DateTime::Now() >= due) {
            PlatformApiClient::DoGet<DailyStreakList>("dailyStreak");
            co_return;
        }
        if (timeText) timeText->set_text(streak.GetTimeLeftText());
        // Waits in real time, so a paused or slowed game clock does not hold the countdown back.
        co_yield engine::WaitForSecondsRealtime(1.0f);
    }
}

engine::Task<void> DailyStreakDayCell::OnClickClaim() {
    if (!KorrinSDK::PlatformAuthManager::IsLoggedInAsUser()) {
        PlatformSignInPath::ShowPrompt();
        co_return;
    }
    // The cell can be destroyed while the request runs, for instance by a calendar rebuild. After
    // the co_await its members are therefore reached through self, which tests false once the cell
    // is gone.
    engine::Ref<DailyStreakDayCell> self(this);
    SetActive(loadingOverlay, true);
    if (claimButton) claimButton->set_interactable(false);
    PlatformScreenEvents::onClaimStarted.Raise(kClaimName);
    engine::Json body{{"gameId", KorrinSDK::KorrinSettings::GetGameId()}};
    auto result = co_await PlatformApiClient::DoPost<engine::Json>("dailyStreak", std::move(body), true, true, false);
    PlatformScreenEvents::onClaimAnswered.Raise(kClaimName, result.code);
    if (!result.success) {
        if (self) {
            if (self->claimButton) self->claimButton->set_interactable(true);
            SetActive(self->loadingOverlay, false);
        }
        engine::Debug::LogWarning("the daily-streak claim failed (" + std::to_string(result.code) + ")");
        MessagePopup::ShowPreset(PresetMessageType::ERROR, std::make_shared<ErrorMessageContent>(engine::Json()), [] {
            if (MessagePopup* popup = MessagePopup::instance()) popup->Hide(true);
        });
        co_return;
    }
    const double day = self ? self->dayInfo.day : 0;
    KorrinSDK::PlatformHandlers::TrackEvent("Daily_streak_claimed", {{"day", engine::StringFormat("{0}", day)}}, false);
    // The fetches run one after another. Nothing of the cell is used from here on, so it may
    // already be gone when the later ones start.
    co_await PlatformApiClient::DoGet<DailyStreakList>("dailyStreak");
    co_await PlatformApiClient::DoGet<DailyStreakHistoryList>("dailyStreak/history");
    co_await PlatformApiClient::DoGet<User>("Users/Me", true);
}

// ---- Registration --------------------------------------------------------------------------------

ENGINE_REGISTER(KorrinUiDailyStreak, "KorrinUiDailyStreak", engine::MonoBehaviour) {}
ENGINE_REGISTER(KorrinUiDailyStreakHistory, "KorrinUiDailyStreakHistory", engine::MonoBehaviour) {}

ENGINE_REGISTER(IconSetup, "KorrinSDK.IconSetup") {
    type.Field("icon", &IconSetup::icon).Field("rewardRequiredToShow", &IconSetup::rewardRequiredToShow);
}

ENGINE_REGISTER(DailyStreakDayCell, "DailyStreakDayCell", engine::MonoBehaviour) {
    type.Field("dayText", &DailyStreakDayCell::dayText)
        .Field("icon", &DailyStreakDayCell::icon)
        .Field("amountText", &DailyStreakDayCell::amountText)
        .Field("claimedOverlay", &DailyStreakDayCell::claimedOverlay)
        .Field("availableOverlay", &DailyStreakDayCell::availableOverlay)
        .Field("loadingOverlay", &DailyStreakDayCell::loadingOverlay)
        .Field("claimButton", &DailyStreakDayCell::claimButton)
        .Field("timeText", &DailyStreakDayCell::timeText)
        .Field("gemIcons", &DailyStreakDayCell::gemIcons);
}

// The cells vector is not registered, since it is filled and cleared at run time.
ENGINE_REGISTER(DailyStreakCalendar, "DailyStreakCalendar", engine::MonoBehaviour) {
    type.Field("itemTemplate", &DailyStreakCalendar::itemTemplate)
        .Field("allData", &DailyStreakCalendar::allData)
        .Field("historyData", &DailyStreakCalendar::historyData)
        .Field("layout", &DailyStreakCalendar::layout)
        .Field("signInPrompt", &DailyStreakCalendar::signInPrompt);
}
