// UserEventsApi: the player's quests of the two kinds the platform offers, reward-currency
// ("SPARK") quests and score ("SCORE") quests, read key by key from their answers, and the claim of
// a quest's reward (the quest cards). Static, main thread; failures give empty lists or false.
#pragma once

#include <string>
#include <vector>

#include "engine/async/Task.h"

namespace KorrinSDK::API::Quests {

struct SparkEventParameters {
    double goal = 0;
    std::string endDate;
    std::string startDate;
};

struct ScoreEventParameters {
    double goal = 0;
    std::string endDate;
    std::string scoreType;
    std::string startDate;
};

struct SparkEventCategroyParameters {
    double sparks = 0;  // reward-currency prize
    bool canRepeat = false;
    std::string recurring;
};

struct ScoreEventCategroyParameters {
    double sparks = 0;
    bool canRepeat = false;
};

// The fields both quest kinds share; only their parameter records differ.
template <class Parameters, class CategoryParameters>
struct UserEvent {
    std::string id;
    std::string name;
    std::string description;
    std::string type;  // "SPARK" or "SCORE"
    Parameters parameters;
    std::string imageUrl;  // never read from the answer: stays empty
    std::string taskId;
    bool autoComplete = false;
    std::string category;
    CategoryParameters categroyParameters;  // read from "categoryParameters"
    std::string createdAt;
    std::string updatedAt;
    bool claimed = false;
    double progress = 0;
    bool completed = false;
};

using UserSparkEvent = UserEvent<SparkEventParameters, SparkEventCategroyParameters>;
using UserScoreEvent = UserEvent<ScoreEventParameters, ScoreEventCategroyParameters>;

}  // namespace KorrinSDK::API::Quests

namespace KorrinSDK {

class UserEventsApi {
public:
    struct UserEvents {
        std::vector<API::Quests::UserSparkEvent> sparkEvents;
        std::vector<API::Quests::UserScoreEvent> scoreEvents;
        bool sparksLoaded = false;  // the reward-currency quests' request succeeded
    };

    // Both kinds, one request after the other; the score quests are asked for even when the first
    // request failed. Needs a signed-in player.
    static engine::Task<UserEvents> GetUserSparkEvents();
    // True when the platform accepted the claim. An id that is not one path segment is refused.
    static engine::Task<bool> ClaimEventReward(std::string eventId);
};

}  // namespace KorrinSDK
