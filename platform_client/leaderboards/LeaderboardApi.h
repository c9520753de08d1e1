// LeaderboardApi: the platform's leaderboards for the leaderboard screen. It lists the leaderboard
// events, keeps this game's, fetches the global reward-currency leaderboard and one leaderboard per
// live event, and publishes them through two static events. Every request may be answered from the
// client's 30-second cache and is sent signed in or not. Failures are silent: a failed event list
// raises nothing, a failed global list skips its event, a failed event leaderboard is left out.
// Static, main thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/async/Task.h"
#include "platform_client/data/RecordMapping.h"

namespace KorrinSDK::API::Leaderboards {

// One row of the global leaderboard.
struct GlobalPlayer {
    std::string name;
    int32_t total = 0;
    bool operator==(const GlobalPlayer&) const = default;
};
KORRIN_RECORD(GlobalPlayer, name, total)

struct PlayerList {
    std::vector<GlobalPlayer> list;
};
KORRIN_RECORD(PlayerList, list)

// One row of an event leaderboard.
struct CommunityPlayer {
    std::string scoreType;
    std::string name;
    int32_t total = 0;
    bool operator==(const CommunityPlayer&) const = default;
};
KORRIN_RECORD(CommunityPlayer, scoreType, name, total)

struct PlayerCommunityList {
    std::vector<CommunityPlayer> list;
};
KORRIN_RECORD(PlayerCommunityList, list)

// A leaderboard event as the platform lists it.
struct Event {
    std::string name;       // the key of its result and the label of its tab
    std::string startDate;  // sent back as "from"
    std::string endDate;    // sent back as "to"
    double top = 0;
    double goal = 0;
    std::string gameId;
    std::string communityId;
    bool isLive = false;    // only live events are fetched
    std::string type;
    std::string scoreType;  // also the score type of its players; empty when the event has none
    std::vector<GlobalPlayer> winners;
};
KORRIN_RECORD(Event, name, startDate, endDate, top, goal, gameId, communityId, isLive, type, scoreType, winners)

struct EventList {
    std::vector<Event> list;
};
KORRIN_RECORD(EventList, list)

}  // namespace KorrinSDK::API::Leaderboards

namespace KorrinSDK {

class LeaderboardApi {
public:
    using Event = API::Leaderboards::Event;
    using GlobalPlayer = API::Leaderboards::GlobalPlayer;
    using CommunityPlayer = API::Leaderboards::CommunityPlayer;

    // The result for one event.
    struct EventData {
        std::string endDate;
        std::string startDate;
        std::vector<CommunityPlayer> players;
    };
    // Event name to result, in the order the answers arrived; one entry per name.
    using EventLeaderboards = std::vector<std::pair<std::string, EventData>>;

    static constexpr const char* kDefaultScoreType = "MOTE";

    static inline engine::Event<const std::vector<GlobalPlayer>&> onGlobalLeaderboardLoaded;
    static inline engine::Event<const EventLeaderboards&> onEventLeaderboardsLoaded;

    // Starts the whole load and returns at once; the results come through the two events.
    static void GetEventData();
    // Starts the global load and the loads of the given events; returns at once. The per-event
    // result is raised once every given event has finished, so never for an empty list.
    static void GetLeaderboardData(std::vector<Event> events);

    // The request path of an event's leaderboard.
    static std::string EventLeaderboardPath(const Event& event);
    static std::string GlobalLeaderboardPath();

private:
    // Puts the start-of-process state back at every engine start (stored values are kept); answers
    // of loads started in an earlier run are dropped.
    static const bool kRunReset;
    static inline int run_ = 0;  // loads started in an earlier run raise nothing in this one
    struct Gathering;
    static engine::Task<void> LoadEvents();
    static engine::Task<void> LoadGlobal(std::vector<Event> events);
    static engine::Task<void> LoadEventLeaderboard(Event event, std::shared_ptr<Gathering> gathering);
};

}  // namespace KorrinSDK
