/*
 * Loads and shows the leaderboards, with control split across three components. Enabling the
 * screen asks LeaderboardApi for data, the answers come back through its two events, and the
 * handlers keep them in globalPlayers and eventBoards. ShowTab turns one of those stores into
 * plain rows, LeaderboardList::Rebuild matches them to row objects, and LeaderboardEntryView
 * writes the texts and icons. RefreshLeaderboards has to clear the tab buttons before the event
 * boards arrive, because their handler only appends. The countdown is a chain of one-second
 * delayed calls sharing a single id.
 */
#include "platform_features/leaderboards/LeaderboardScreen.h"

#include "engine/core/ObjectFind.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/CompositeFormat.h"
#include "engine/time/DateTime.h"
#include "engine/time/Time.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "platform_features/panels/PlatformScreenEvents.h"

using KorrinSDK::LeaderboardApi;

namespace {

// Toggles the whole object that carries the component, and skips a reference that is not set.
template <class C>
void SetShown(const engine::Ref<C>& component, bool shown) {
    if (component) component->gameObject()->SetActive(shown);
}

// Walks from the last child down, so the remaining indices hold even if a child leaves the parent
// during the loop.
void DestroyChildren(engine::Transform* parent) {
    if (!parent) return;
    for (int i = parent->childCount() - 1; i >= 0; --i) engine::Object::Destroy(parent->GetChild(i)->gameObject());
}

// The time left until `text` (0 when passed), or none when the text does not read as a date.
std::optional<engine::TimeSpan> RemainingUntil(const std::string& text) {
    // None and zero mean different things to UpdateCountdown: none is an unreadable date, zero a
    // moment already reached. Both sides are in UTC, so the device's time zone does not shift the
    // result.
    engine::DateTime moment;
    if (!engine::DateTime::TryParse(text, moment)) return std::nullopt;
    engine::TimeSpan left = moment.ToUniversalTime() - engine::DateTime::UtcNow();
    return left < engine::TimeSpan::Zero ? engine::TimeSpan::Zero : left;
}

}  // namespace

// ---- Row -----------------------------------------------------------------------------------------

void LeaderboardEntryView::Setup(const std::string& name, int32_t score, int rowPosition,
                                 const std::optional<std::string>& type) {
    username = name;
    sat = score;
    position = rowPosition;
    scoreType = type;
    Refresh();
}

// Both icons go off first because Rebuild reuses rows, and one that last showed an event score may
// now hold a global total. A missing or empty score type selects satIcon, any other scoreIcon.
void LeaderboardEntryView::Refresh() {
    SetShown(satIcon, false);
    SetShown(scoreIcon, false);
    if (usernameTXT) usernameTXT->set_text(username);
    if (satsTXT) satsTXT->set_text(std::to_string(sat));
    if (posTXT) posTXT->set_text(std::to_string(position));
    if (!scoreType || scoreType->empty()) {
        SetShown(satIcon, true);
    } else {
        SetShown(scoreIcon, true);
    }
}

// ---- List ----------------------------------------------------------------------------------------

void LeaderboardList::Rebuild(const std::vector<KorrinUILeaderboardMetaData>& rows) {
    engine::Transform* parent = leaderboardParent.get();
    if (!parent) return;
    // The rows made before are filled again in their order; only missing ones are made and the
    // rest go, so a reload costs no new objects. Anything else under the parent goes too.
    std::vector<LeaderboardEntryView*> made;
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::GameObject* child = parent->GetChild(i)->gameObject();
        // A destroyed child can still be listed under the parent; refilling it would lose that row
        // when the destruction completes.
        if (child->IsDestroyPending()) continue;
        auto* row = child->GetComponent<LeaderboardEntryView>();
        if (row && leaderboardEntry && row != leaderboardEntry.get()) {
            made.push_back(row);
        } else {
            engine::Object::Destroy(child);
        }
    }
    // Without a row template nothing is shown. With 5 rows made and 3 to show, the first 3 are
    // refilled and the last 2 destroyed; with 8 to show, 5 are refilled and 3 instantiated.
    const std::size_t shown = leaderboardEntry ? PlatformListBudget::Rows(rows.size(), "leaderboard rows") : 0;
    for (std::size_t i = 0; i < shown; ++i) {
        LeaderboardEntryView* row =
            i < made.size() ? made[i] : engine::Object::Instantiate(leaderboardEntry.get(), parent);
        row->gameObject()->SetActive(true);
        // Positions come from the order received, counted from 1; nothing is sorted here.
        row->Setup(rows[i].username, rows[i].sat, static_cast<int>(i) + 1, rows[i].scoreType);
    }
    for (std::size_t i = shown; i < made.size(); ++i) engine::Object::Destroy(made[i]->gameObject());
}

// ---- Screen --------------------------------------------------------------------------------------

void LeaderboardScreen::Awake() {
    // Finds the list on this same object; ShowTab does without it if there is none.
    entryList = GetComponent<LeaderboardList>();
    // Subscribed from Awake until OnDestroy rather than per enable, so an answer that arrives
    // while the screen is disabled is still stored.
    PlatformTabButton::onClicked.Subscribe(this, [this](const std::string& tab) { ShowTab(tab); });
    LeaderboardApi::onGlobalLeaderboardLoaded.Subscribe(
        this, [this](const std::vector<LeaderboardApi::GlobalPlayer>& players) { OnGlobalLeaderboardLoaded(&players); });
    LeaderboardApi::onEventLeaderboardsLoaded.Subscribe(
        this, [this](const LeaderboardApi::EventLeaderboards& boards) { OnEventLeaderboardsLoaded(boards); });
}

// The events are static and outlive the screen, and their handlers capture this, so they must be
// removed before it goes.
void LeaderboardScreen::OnDestroy() {
    PlatformTabButton::onClicked.UnsubscribeAll(this);
    LeaderboardApi::onGlobalLeaderboardLoaded.UnsubscribeAll(this);
    LeaderboardApi::onEventLeaderboardsLoaded.UnsubscribeAll(this);
}

void LeaderboardScreen::OnEnable() {
    PlatformScreenEvents::onScreenShown.Raise("leaderboard");
    RefreshLeaderboards();
}

std::string LeaderboardScreen::DisplayName(const std::string& name) {
    return name.empty() ? "Unnamed User" : name;
}

void LeaderboardScreen::AddTab(const std::string& name) {
    if (!communityButtonTemplate) return;
    PlatformTabButton* tab = engine::Object::Instantiate(communityButtonTemplate.get(), communityParent.get());
    tab->gameObject()->SetActive(true);
    tab->Setup(name, true);
    tabButtons.emplace_back(tab);
}

void LeaderboardScreen::RefreshLeaderboards() {
    const float now = engine::Time::time();
    // Zero stands for no load yet. After a load at 10 s, enabling at 80 s still keeps the present
    // tabs and rows, since exactly 70 s is not enough; at 81 s it reloads.
    if (lastLoadTime != 0 && now - lastLoadTime <= kReloadSeconds) return;
    SetActive(endsIn, false);
    SetActive(loadingIcon, true);
    DestroyChildren(communityParent.get());
    // Covers tabs that are not under communityParent, for instance when that reference is unset.
    for (auto& tab : tabButtons) {
        if (tab) engine::Object::Destroy(tab->gameObject());
    }
    tabButtons.clear();
    AddTab(kGlobalTab);
    LeaderboardApi::GetEventData();
    // Stamped at the request, not at the answer, so a load that brings nothing also waits out the
    // interval.
    lastLoadTime = now;
}

void LeaderboardScreen::OnGlobalLeaderboardLoaded(const std::vector<LeaderboardApi::GlobalPlayer>* players) {
    if (!players) return;
    globalPlayers.clear();
    const std::size_t kept = PlatformListBudget::Rows(players->size(), "global leaderboard");
    globalPlayers.reserve(kept);
    // Copies only the rows within the budget, with empty names already replaced.
    for (std::size_t i = 0; i < kept; ++i) globalPlayers.push_back({DisplayName((*players)[i].name), (*players)[i].total});
    SetActive(loadingIcon, false);
    // Arriving global data brings the global tab to the front, whichever tab was showing.
    ShowTab(kGlobalTab);
}

void LeaderboardScreen::OnEventLeaderboardsLoaded(const LeaderboardApi::EventLeaderboards& boards) {
    eventBoards = boards;
    std::size_t tabs = 0;
    for (const auto& [name, board] : eventBoards) {
        // The Global tab is not counted, so up to 51 tabs can exist. Boards past the limit stay in
        // eventBoards but cannot be picked.
        if (++tabs > kMaxTabs) {
            engine::Debug::LogWarning("leaderboard events past " + std::to_string(kMaxTabs) + " get no tab");
            break;
        }
        AddTab(name);
    }
    SetActive(loadingIcon, false);
}

void LeaderboardScreen::ShowTab(const std::string& tab) {
    std::vector<KorrinUILeaderboardMetaData> rows;
    if (tab == kGlobalTab) {
        rows.reserve(globalPlayers.size());
        for (const auto& player : globalPlayers) rows.push_back({DisplayName(player.name), player.total, std::nullopt});
        if (scoreType) scoreType->set_text("Total MOTE");
        SetActive(endsIn, false);
    } else {
        const LeaderboardApi::EventData* board = nullptr;
        for (const auto& [name, data] : eventBoards) {
            if (name == tab) {
                board = &data;
                break;
            }
        }
        // onClicked is shared by all PlatformTabButton objects, so the name may match no board
        // here; the current view then stays.
        if (!board) return;
        if (!board->players.empty()) {
            // The first player's score type labels the total for the whole board.
            if (scoreType) scoreType->set_text("Total " + board->players.front().scoreType);
            const std::size_t kept = PlatformListBudget::Rows(board->players.size(), "event leaderboard");
            rows.reserve(kept);
            for (std::size_t i = 0; i < kept; ++i) {
                const auto& player = board->players[i];
                rows.push_back({DisplayName(player.name), player.total, player.scoreType});
            }
        }
        if (!board->endDate.empty()) {
            SetActive(endsIn, true);
            UpdateCountdown(board->startDate, board->endDate);
        } else {
            SetActive(endsIn, false);
        }
    }
    if (entryList) entryList->Rebuild(rows);
}

std::string LeaderboardScreen::CountdownText(const char* lead, engine::TimeSpan remaining) {
    // The lead becomes part of the format string, so it must contain no braces. Seconds are
    // dropped: 1 day, 2 hours, 3 minutes and 59 seconds gives "01d 02h 03m", and the last minute
    // reads "00d 00h 00m".
    return engine::StringFormat(std::string(lead) + "{0:D2}d {1:D2}h {2:D2}m", remaining.Days(), remaining.Hours(),
                                remaining.Minutes());
}

void LeaderboardScreen::UpdateCountdown(const std::string& startDate, const std::string& endDate) {
    // Dropping the pending call first keeps one chain alive; otherwise the previous board's dates
    // would go on overwriting the text.
    DelayedInvoker::Cancel(kCountdownId);
    std::optional<engine::TimeSpan> toStart = RemainingUntil(startDate);
    if (!toStart) return;
    engine::Ref<LeaderboardScreen> self(this);
    // The dates are captured by value, so the next tick does not depend on eventBoards, which a
    // reload replaces. The check on self ends the chain once the screen is gone.
    DelayedInvoker::Schedule([self, startDate, endDate] {
        if (self) self->UpdateCountdown(startDate, endDate);
    }, 1.0f, kCountdownId);
    if (*toStart > engine::TimeSpan::Zero) {
        if (endInCounter) endInCounter->set_text(CountdownText("Starts in: ", *toStart));
        return;
    }
    // Reached once the start has passed; "error" stays only when the end date cannot be read.
    std::string text = "error";
    if (std::optional<engine::TimeSpan> toEnd = RemainingUntil(endDate)) {
        text = *toEnd > engine::TimeSpan::Zero ? CountdownText("Ends in: ", *toEnd) : "Ended";
    }
    if (endInCounter) endInCounter->set_text(text);
}

ENGINE_REGISTER(LeaderboardEntryView, "LeaderboardEntryView", engine::MonoBehaviour) {
    type.Field("posTXT", &LeaderboardEntryView::posTXT)
        .Field("usernameTXT", &LeaderboardEntryView::usernameTXT)
        .Field("satsTXT", &LeaderboardEntryView::satsTXT)
        .Field("satIcon", &LeaderboardEntryView::satIcon)
        .Field("scoreIcon", &LeaderboardEntryView::scoreIcon);
}

ENGINE_REGISTER(LeaderboardList, "LeaderboardList", engine::MonoBehaviour) {
    type.Field("leaderboardParent", &LeaderboardList::leaderboardParent)
        .Field("leaderboardEntry", &LeaderboardList::leaderboardEntry);
}

// Lists only the references set from outside; entryList is found in Awake, and the tabs and boards
// are filled at run time.
ENGINE_REGISTER(LeaderboardScreen, "LeaderboardScreen", engine::MonoBehaviour) {
    type.Field("loadingIcon", &LeaderboardScreen::loadingIcon)
        .Field("scoreType", &LeaderboardScreen::scoreType)
        .Field("endsIn", &LeaderboardScreen::endsIn)
        .Field("endInCounter", &LeaderboardScreen::endInCounter)
        .Field("communityParent", &LeaderboardScreen::communityParent)
        .Field("communityButtonTemplate", &LeaderboardScreen::communityButtonTemplate);
}
