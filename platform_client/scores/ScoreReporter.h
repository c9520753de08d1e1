// ScoreReporter: turns the game's moments of progress (a duel won, a creature tamed, a catch, a
// sign-in) into score events of the platform, posted to "updatePlayTime" with their content
// encrypted. Sends are at least 10 seconds of scaled game time apart and never overlap; an event
// that cannot be sent waits in a queue stored on the device ("requestEventCache") and is sent again,
// one every 10 seconds of real time, after the next successful send. The queue is also replayed
// when a player signs in (an earlier run's or an offline stretch's events) and when an event was
// held back only by the spacing, so nothing waits for a later score that may never come. An event
// leaves the stored queue only once its own send has succeeded, so a process killed mid-replay
// loses nothing. Static, main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/TypeRegistry.h"
#include "framework/utility/JsonRecord.h"

namespace KorrinSDK::API::Scores {

struct ScoreEventCache {
    std::string name;  // the score type, for example "WON_DUEL"
    int32_t amount = 0;
    bool operator==(const ScoreEventCache&) const = default;
};
VELLORAN_JSON_RECORD(ScoreEventCache, name, amount)

// The stored queue: {"scoreEventCaches":[{"name":..,"amount":..}, ...]}, oldest first.
struct ScoreEventCacheSave {
    static constexpr const char* kStoreKey = "requestEventCache";
    static inline bool hasInit = false;  // set by the first Load of the process

    std::vector<ScoreEventCache> scoreEventCaches;

    // Replaces the queue in memory with the stored one (kept as it is when the stored one cannot be
    // read).
    void Load();
    void Save() const;
    // The stored queue, read without touching any queue in memory; none when it cannot be read.
    static std::optional<std::vector<ScoreEventCache>> ReadStored();
};

}  // namespace KorrinSDK::API::Scores

namespace KorrinSDK {

class ScoreReporter {
public:
    using ScoreEventCache = API::Scores::ScoreEventCache;
    using ScoreEventCacheSave = API::Scores::ScoreEventCacheSave;

    static constexpr float kSpacingSeconds = 10;

    static inline ScoreEventCacheSave eventCache;
    static inline float lastSentTime = 0;  // scaled game time of the last successful send
    static inline bool isSending = false;
    // Events of the queue that a replay has still to send.
    static inline std::vector<ScoreEventCache> pendingReplay;

    // Posts the event; true when the platform accepted it. isBackLog marks an event that rebuilds
    // past progress: sent like any other, never queued.
    static engine::Task<bool> SendScore(std::string name, int32_t amount, bool isBackLog);

    // Starts a replay of the stored queue when a player is signed in, the queue holds events and no
    // replay runs; its sends keep the spacing. Returns at once.
    static void ReplayQueued();
    // Replays the queue at every sign-in from now on (the platform start-up calls it once).
    static void ReplayOnSignIn();

    // The events waiting to be sent, oldest first, read-only: the reporter's queue once it has read
    // it, before that the stored one (an earlier run's).
    static std::vector<ScoreEventCache> QueuedEvents();

    // The encrypted request body of one event, taking the UTC time now.
    static engine::Json BuildBody(const std::string& name, int32_t amount);

private:
    // Puts the start-of-process state back at every engine start (stored values are kept).
    static const bool kRunReset;
    static engine::Task<bool> Send(std::string name, int32_t amount, bool isBackLog, bool fromQueue);
    static engine::Task<void> Replay();
    static void Queue(const std::string& name, int32_t amount, bool isBackLog);
    static engine::Task<void> WaitForSpacing();
    static void RemoveQueued(const std::string& name, int32_t amount);
    static inline bool replaying = false;
    // The stored queue as last decoded, and the stored settings' change count it was decoded at.
    static inline std::optional<std::vector<ScoreEventCache>> storedQueue;
    static inline uint64_t storedQueueChanges = 0;
};

}  // namespace KorrinSDK
