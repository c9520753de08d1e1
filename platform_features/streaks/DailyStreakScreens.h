// The daily-streak calendar: the days already claimed, then the days still to come with their
// rewards, a countdown to the next claimable day and the claim. Two data views fetch the streak
// lists on every enabling (KorrinUiDailyStreak: "dailyStreak"; KorrinUiDailyStreakHistory:
// "dailyStreak/history"); DailyStreakCalendar turns them into day cells (rebuilt whenever either
// view refreshes, capped); DailyStreakDayCell shows one day and claims. A guest sees the sign-in
// path instead of the calendar; a failed claim shows the error and leaves the day claimable.
// Scene components; main thread.
#pragma once

#include <optional>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/util/RecordListTraits.h"
#include "platform_client/data/PlatformRecords.h"
#include "platform_features/panels/KorrinDataView.h"

class KorrinUiDailyStreak : public KorrinDataView<KorrinSDK::Data::DailyStreakList> {
public:
    void OnRefresh(const KorrinSDK::Data::DailyStreakList* record) override;

protected:
    void OnEnable() override;
};

class KorrinUiDailyStreakHistory : public KorrinDataView<KorrinSDK::Data::DailyStreakHistoryList> {
public:
    void OnRefresh(const KorrinSDK::Data::DailyStreakHistoryList* record) override;

protected:
    void OnEnable() override;
};

struct DailyStreakDayInfo {
    double reward = 0;
    double timeLeft = 0;  // hours
    double day = 0;
    bool claimed = false;
    bool available = false;
    std::optional<KorrinSDK::Data::DailyStreak> streak;  // only for days still to come
};

struct IconSetup {
    engine::Ref<engine::Sprite> icon;
    double rewardRequiredToShow = 0;
};

class DailyStreakDayCell : public engine::MonoBehaviour {
public:
    static constexpr const char* kClaimName = "daily streak";

    std::vector<engine::Ref<engine::Text>> dayText;
    std::vector<engine::Ref<engine::Image>> icon;
    std::vector<engine::Ref<engine::Text>> amountText;
    engine::Ref<engine::GameObject> claimedOverlay, availableOverlay, loadingOverlay;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Text> timeText;
    std::vector<IconSetup> gemIcons;
    DailyStreakDayInfo dayInfo;

    void Refresh(const DailyStreakDayInfo& day);
    engine::Task<void> OnClickClaim();
    engine::Sprite* PickIcon(double reward) const;

private:
    engine::Routine Countdown();
    engine::CoroutineHandle countdown_;
};

class DailyStreakCalendar : public engine::MonoBehaviour {
public:
    engine::Ref<DailyStreakDayCell> itemTemplate;
    engine::Ref<KorrinUiDailyStreak> allData;
    engine::Ref<KorrinUiDailyStreakHistory> historyData;
    engine::Ref<engine::RectTransform> layout;
    engine::Ref<engine::GameObject> signInPrompt;  // optional: shown to a guest instead of the days
    std::vector<engine::Ref<DailyStreakDayCell>> cells;

    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

FOUNDATION_RECORD_LIST_TRAITS(IconSetup);
