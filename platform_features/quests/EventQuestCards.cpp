/*
 * Rebuilds a list of quest cards from the platform's answer and drives each card from its own
 * quest record. EventQuestList::Refresh runs when the list is enabled and after a successful
 * claim; it fetches both quest lists, destroys the old cards and copies the hidden template once
 * per quest. Each copy keeps its record, fills its widgets through the shared Show template and
 * then goes on alone, with a task for the icon and a coroutine for the countdown. A claim travels
 * back through onClaimed, to which the list subscribes.
 */
#include "platform_features/quests/EventQuestCards.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/text/NumberFormat.h"
#include "platform_client/images/RemoteImageCache.h"

using KorrinSDK::API::Quests::UserScoreEvent;
using KorrinSDK::API::Quests::UserSparkEvent;

namespace {

// The parts are not padded and whole days are split off: 26 hours and 5 seconds reads "1:2:0:5".
std::string SpanParts(engine::TimeSpan span) {
    return std::to_string(span.Days()) + ":" + std::to_string(span.Hours()) + ":" + std::to_string(span.Minutes()) +
           ":" + std::to_string(span.Seconds());
}

}  // namespace

// ---- Card ---------------------------------------------------------------------------------------

float EventQuestCard::Progress(double progress, double goal) {
    // Avoids a division by zero. Otherwise 30 of 40 gives 0.75, and progress past the goal stays
    // at 1.
    if (static_cast<float>(goal) == 0.0f) return 0;
    return engine::Mathf::Clamp01(static_cast<float>(progress / goal));
}

void EventQuestCard::Refresh(const UserSparkEvent& quest) {
    sparkEvent = quest;
    eventType = QuestEventKind::SPARK;
    Show(quest, quest.autoComplete || quest.claimed);
}

void EventQuestCard::Refresh(const UserScoreEvent& quest) {
    scoreEvent = quest;
    eventType = QuestEventKind::SCORE;
    Show(quest, true);
}

// Fills the widgets for either record type. `done` matters only at full progress, where it chooses
// between the claim and the claimed part; below that, claimSetup and rewardSetup keep the state
// they were copied with from the template.
template <class Quest>
void EventQuestCard::Show(const Quest& quest, bool done) {
    if (!quest.imageUrl.empty()) LoadIcon(quest.imageUrl);
    const float progress = Progress(quest.progress, quest.parameters.goal);
    if (progressSlider) progressSlider->set_value(progress);
    if (titleText) titleText->set_text(quest.name);
    // Rounded to the nearest whole number, so 249 of 250 (0.996) already reads "100% Completed"
    // while the switch to the claim parts below still waits for a progress of 1.
    if (progressText)
        progressText->set_text(std::to_string(static_cast<int>(std::nearbyint(progress * 100.0))) + "% Completed");
    for (auto& reward : rewardTexts)
        if (reward) reward->set_text(engine::ToString(quest.categroyParameters.sparks));
    if (claimButton) claimButton->onClick.AddListener(this, [this] { OnClickClaim(); });

    const auto start = ParseDate(quest.parameters.startDate);
    const auto end = ParseDate(quest.parameters.endDate);
    // Both dates are needed. A quest with an unreadable one keeps its card, which no countdown
    // will then hide.
    if (start && end) {
        StartCoroutine(Countdown(*start, *end));
    } else {
        engine::Debug::LogWarning("Quest \"" + quest.name + "\": its dates cannot be read; it has no countdown");
    }

    SetActive(claimedSetup, false);
    if (progress >= 1) {
        // A score quest counts as done once complete; a currency quest once claimed or when it
        // completes by itself.
        SetActive(claimSetup, !done);
        SetActive(claimedSetup, done);
        SetActive(rewardSetup, false);
        if (claimText) claimText->set_text(quest.claimed ? "CLAIMED!" : "CLAIM");
    }
}

// The address is taken by value because the download outlives the call. A list reload can destroy
// the card meanwhile, so self is tested before the icon is touched.
engine::Task<void> EventQuestCard::LoadIcon(std::string address) {
    engine::Ref<EventQuestCard> self(this);
    KorrinSDK::RemoteImageCache::Image image =
        co_await KorrinSDK::RemoteImageCache::DownloadIconImage(address, nullptr, true);
    if (!self || !image || !self->icon || !image->texture) co_return;
    self->icon->set_texture(image->texture.get());
}

std::optional<engine::DateTime> EventQuestCard::ParseDate(const std::string& text) {
    engine::DateTime date;
    if (!engine::DateTime::TryParseExact(text, "yyyy-MM-dd'T'HH:mm:ss'Z'", date)) return std::nullopt;
    // The platform writes its quest dates in UTC.
    return engine::DateTime::SpecifyKind(date, engine::DateTimeKind::Utc);
}

std::string EventQuestCard::TimerText(engine::DateTime start, engine::DateTime end, engine::DateTime now) {
    // The start is tested first and both limits are inclusive: at the exact start the text is
    // "Starts in: 0:0:0:0", and "Ended!" appears only once the end has passed.
    if (start >= now) return "Starts in: " + SpanParts(start - now);
    if (end >= now) return "Ends in: " + SpanParts(end - now);
    return "Ended!";
}

engine::Routine EventQuestCard::Countdown(engine::DateTime start, engine::DateTime end) {
    while (true) {
        const std::string text = TimerText(start, end, engine::DateTime::UtcNow());
        if (timerText) timerText->set_text(text);
        // The text doubles as the stop signal, so its wording here and in TimerText must change
        // together. The card is hidden, not destroyed; the next reload removes it.
        if (text == "Ended!") {
            gameObject()->SetActive(false);
            co_return;
        }
        co_yield engine::WaitForSeconds(1.0f);
    }
}

engine::Task<void> EventQuestCard::OnClickClaim() {
    engine::Ref<EventQuestCard> self(this);
    // Disabled before the request so that a second tap cannot claim the same quest while the first
    // is under way. Only a failure enables it again; after a success the reload triggered by
    // onClaimed replaces the card.
    if (claimButton) claimButton->set_interactable(false);
    const std::string id = eventType == QuestEventKind::SCORE ? scoreEvent.id : sparkEvent.id;
    const bool claimed = co_await KorrinSDK::UserEventsApi::ClaimEventReward(id);
    if (!self) co_return;
    if (claimed) {
        onClaimed.Raise();
    } else if (claimButton) {
        claimButton->set_interactable(true);
    }
}

void EventQuestCard::OnDestroy() {
    onClaimed.Clear();
}

// ---- List ---------------------------------------------------------------------------------------

void EventQuestList::Awake() {
    instance = this;
    if (templateItem) templateItem->gameObject()->SetActive(false);
}

void EventQuestList::OnEnable() {
    Refresh();
}

// Nothing is awaited after the fetch, so when two reloads overlap each one clears and rebuilds the
// cards in one go, and the later answer leaves no doubles.
engine::Task<void> EventQuestList::Refresh() {
    engine::Ref<EventQuestList> self(this);
    auto events = co_await KorrinSDK::UserEventsApi::GetUserSparkEvents();
    if (!self) co_return;
    // When loading fails the previous quests are kept, and the cards are rebuilt from them.
    if (events.sparksLoaded) {
        sparkEvents = std::move(events.sparkEvents);
        scoreEvents = std::move(events.scoreEvents);
    }
    for (auto& card : cards)
        if (card) engine::Object::Destroy(card->gameObject());
    cards.clear();
    const std::size_t total = sparkEvents.size() + scoreEvents.size();
    if (total > kMaxCards)
        engine::Debug::LogWarning("Quests: " + std::to_string(total - kMaxCards) + " past the first " +
                                  std::to_string(kMaxCards) + " are left out");
    // Both loops share the one limit through cards.size(): with 60 currency and 70 score quests,
    // 60 and 40 cards are made and 30 are logged as left out.
    for (std::size_t i = 0; i < sparkEvents.size() && cards.size() < kMaxCards; ++i) AddSparkCard(sparkEvents[i]);
    for (std::size_t i = 0; i < scoreEvents.size() && cards.size() < kMaxCards; ++i) AddScoreCard(scoreEvents[i]);
}

EventQuestCard* EventQuestList::AddCard() {
    if (!templateItem) return nullptr;
    engine::GameObject* copy = engine::Object::Instantiate(templateItem->gameObject());
    copy->transform()->SetParent(templateItem->transform()->parent(), false);
    copy->transform()->set_localScale(engine::Vector3::one);
    // The template was switched off in Awake and its copies start out the same way.
    copy->SetActive(true);
    return copy->GetComponent<EventQuestCard>();
}

// The quest's type selects the matching card Refresh, which also sets the eventType that
// OnClickClaim later uses to pick the id.
template <class Quest>
void EventQuestList::AddCardFor(const Quest& quest) {
    EventQuestCard* card = AddCard();
    if (!card) return;
    card->Refresh(quest);
    card->onClaimed.Subscribe(this, [this] { Refresh(); });
    cards.emplace_back(card);
}

void EventQuestList::AddSparkCard(const UserSparkEvent& quest) {
    AddCardFor(quest);
}

void EventQuestList::AddScoreCard(const UserScoreEvent& quest) {
    AddCardFor(quest);
}

ENGINE_REGISTER(EventQuestCard, "EventQuestCard", engine::MonoBehaviour) {
    type.Field("icon", &EventQuestCard::icon)
        .Field("progressSlider", &EventQuestCard::progressSlider)
        .Field("titleText", &EventQuestCard::titleText)
        .Field("progressText", &EventQuestCard::progressText)
        .Field("rewardTexts", &EventQuestCard::rewardTexts)
        .Field("timerText", &EventQuestCard::timerText)
        .Field("claimButton", &EventQuestCard::claimButton)
        .Field("claimText", &EventQuestCard::claimText)
        .Field("claimSetup", &EventQuestCard::claimSetup)
        .Field("rewardSetup", &EventQuestCard::rewardSetup)
        .Field("claimedSetup", &EventQuestCard::claimedSetup);
}
ENGINE_REGISTER(EventQuestList, "EventQuestList", engine::MonoBehaviour) {
    type.Field("templateItem", &EventQuestList::templateItem);
}
