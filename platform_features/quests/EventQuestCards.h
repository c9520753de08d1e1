// The player's timed platform quests: EventQuestList asks for the reward-currency (SPARK) and score
// (SCORE) quests and shows one EventQuestCard per quest, the currency quests first. A card shows
// the quest's picture, name, progress, reward, a countdown to its start or end and a claim button;
// a successful claim reloads the whole list. Quest dates are UTC ("...Z") and the countdown
// measures them against the UTC clock. Scene components; main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "platform_client/api/UserEventsApi.h"

enum class QuestEventKind { SPARK = 0, SCORE = 1 };

class EventQuestCard : public engine::MonoBehaviour {
public:
    KorrinSDK::API::Quests::UserSparkEvent sparkEvent;
    KorrinSDK::API::Quests::UserScoreEvent scoreEvent;
    engine::Ref<engine::RawImage> icon;
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> progressText;
    std::vector<engine::Ref<engine::Text>> rewardTexts;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Text> claimText;
    engine::Ref<engine::GameObject> claimSetup;
    engine::Ref<engine::GameObject> rewardSetup;
    engine::Ref<engine::GameObject> claimedSetup;
    engine::Event<> onClaimed;
    QuestEventKind eventType = QuestEventKind::SPARK;

    void Refresh(const KorrinSDK::API::Quests::UserSparkEvent& quest);
    void Refresh(const KorrinSDK::API::Quests::UserScoreEvent& quest);
    engine::Task<void> OnClickClaim();
    // A date of the form "yyyy-MM-ddTHH:mm:ssZ" as a UTC time; none for any other text.
    static std::optional<engine::DateTime> ParseDate(const std::string& text);
    engine::Routine Countdown(engine::DateTime start, engine::DateTime end);
    // "Starts in: d:h:m:s", "Ends in: d:h:m:s" or "Ended!" at `now` (UTC); the last is the end.
    static std::string TimerText(engine::DateTime start, engine::DateTime end, engine::DateTime now);

    // The progress 0..1: 0 for a goal of 0.
    static float Progress(double progress, double goal);

protected:
    void OnDestroy() override;

private:
    template <class Quest>
    void Show(const Quest& quest, bool done);
    engine::Task<void> LoadIcon(std::string address);
};

class EventQuestList : public engine::MonoBehaviour {
public:
    static constexpr std::size_t kMaxCards = 100;  // cards made from one reload; the rest logged
    static inline engine::Ref<EventQuestList> instance;

    engine::Ref<EventQuestCard> templateItem;
    std::vector<KorrinSDK::API::Quests::UserSparkEvent> sparkEvents;
    std::vector<KorrinSDK::API::Quests::UserScoreEvent> scoreEvents;
    std::vector<engine::Ref<EventQuestCard>> cards;

    engine::Task<void> Refresh();
    void AddSparkCard(const KorrinSDK::API::Quests::UserSparkEvent& quest);
    void AddScoreCard(const KorrinSDK::API::Quests::UserScoreEvent& quest);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    EventQuestCard* AddCard();
    template <class Quest>
    void AddCardFor(const Quest& quest);
};
