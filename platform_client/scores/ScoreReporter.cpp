/*
 * Sends score events one at a time and keeps those that could not go out in a stored queue.
 * SendScore enters Send, which posts the event or queues it; a success starts Replay, which feeds
 * queued events back through Send and lets RemoveQueued drop the accepted ones. Two flags hold
 * this together across suspension points: isSending keeps posts from overlapping, replaying keeps
 * replays from nesting. The queue in memory has to be loaded from the store before it is changed,
 * since Save writes it back whole.
 */
#include "platform_client/scores/ScoreReporter.h"

#include <algorithm>

#include "engine/platform/Application.h"
#include "engine/async/Async.h"
#include "engine/time/DateTime.h"
#include "engine/time/Time.h"
#include "foundation/save/PrefsCipher.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/api/DailyStreakApi.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/save/PlayerSaveData.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/net/KorrinRequestRunner.h"
#include "platform_client/util/LogMasker.h"
#include "engine/text/JsonText.h"
#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"

namespace KorrinSDK {
namespace API::Scores {

std::optional<std::vector<ScoreEventCache>> ScoreEventCacheSave::ReadStored() {
    std::string text = SecurePrefs::GetString(kStoreKey, "");
    // Nothing stored is a valid empty queue, unlike nullopt, which tells Load to leave the queue
    // in memory alone.
    if (text.empty()) return std::vector<ScoreEventCache>{};
    engine::Json node = engine::ParseLimitedJson(text);
    if (node.is_object()) {
        try {
            return node.value("scoreEventCaches", std::vector<ScoreEventCache>{});
        } catch (const std::exception& error) {
            KorrinLog::Error("the stored score queue could not be read; it is kept as it is");
            KorrinLog::Exception(error);
        }
    } else {
        KorrinLog::Error("the stored score queue is not JSON; it is kept as it is");
    }
    return std::nullopt;
}

void ScoreEventCacheSave::Load() {
    std::string text = SecurePrefs::GetString(kStoreKey, "");
    // With nothing stored the queue in memory stays; ReadStored alone would answer with an empty
    // list and replace it.
    if (!text.empty())
        if (std::optional<std::vector<ScoreEventCache>> stored = ReadStored()) scoreEventCaches = std::move(*stored);
    hasInit = true;
}

void ScoreEventCacheSave::Save() const {
    SecurePrefs::SetString(kStoreKey, engine::Json{{"scoreEventCaches", scoreEventCaches}}.dump());
}

}  // namespace API::Scores

std::vector<ScoreReporter::ScoreEventCache> ScoreReporter::QueuedEvents() {
    if (ScoreEventCacheSave::hasInit) return eventCache.scoreEventCaches;
    // Decoded again only after the stored settings changed: the event log asks every frame, and a
    // read decrypts.
    const uint64_t changes = engine::PlayerPrefs::changeCount();
    if (!storedQueue || storedQueueChanges != changes) {
        // An unreadable queue is remembered as empty too, so its errors are not logged again until
        // the stored settings change.
        storedQueue = ScoreEventCacheSave::ReadStored().value_or(std::vector<ScoreEventCache>{});
        storedQueueChanges = changes;
    }
    return *storedQueue;
}

engine::Json ScoreReporter::BuildBody(const std::string& name, int32_t amount) {
    const std::string gameId = KorrinSettings::GetGameId();
    engine::Json event{{"gameId", gameId}, {"amount", amount}, {"type", name}, {"category", "badge"}};
    engine::Json inner{{"event", event}, {"timeStamp", PlayerSaveData::TimeStampNow()}, {"gameId", gameId}};
    return engine::Json{{"data", PrefsCipher::EncryptString(inner.dump())}, {"gameId", gameId}};
}

engine::Task<bool> ScoreReporter::SendScore(std::string name, int32_t amount, bool isBackLog) {
    return Send(std::move(name), amount, isBackLog, false);
}

engine::Task<bool> ScoreReporter::Send(std::string name, int32_t amount, bool isBackLog, bool fromQueue) {
    try {
        KorrinLog::Debug("sending score: " + name);
        engine::Json body = BuildBody(name, amount);
        // Queue appends to the list in memory and saves all of it, so events stored by an earlier
        // run must be loaded first or they would be overwritten.
        eventCache.Load();
        // With the last success at 100, a send at 106 is held back and one at 110 passes if no
        // post is running. Nothing suspends between this check and setting isSending, so two
        // callers cannot both pass.
        if (engine::Time::time() - lastSentTime < kSpacingSeconds || isSending) {
            // A replayed event is still in the queue; adding it again would duplicate it.
            if (!fromQueue) {
                Queue(name, amount, isBackLog);
                // Held back only by the spacing: it goes out once the spacing allows.
                if (!isBackLog) ReplayQueued();
            }
            co_return false;
        }
        isSending = true;
        auto result = co_await PlatformApiClient::DoPost<engine::Json>("updatePlayTime", std::move(body), true, true, true);
        // Cleared before the replay below, whose WaitForSpacing waits on this flag and would
        // otherwise not end.
        isSending = false;
        // Only an answer that reads as the platform's record (an object, not a bare list) is taken
        // as the event's acceptance; anything else keeps the event queued.
        if (!result.success || !result.record->is_object() || KorrinRequestRunner::IsWrappedList(*result.record)) {
            if (!fromQueue) Queue(name, amount, isBackLog);
            co_return false;
        }
        lastSentTime = engine::Time::time();
        if (fromQueue) RemoveQueued(name, amount);
        // Sends made by a replay skip this, as replaying is set. The caller's task ends only after
        // the whole replay, which takes about ten seconds or more for each queued event.
        if (!eventCache.scoreEventCaches.empty() && !replaying) co_await Replay();
        co_await DailyStreakApi::CheckAndClaimDailyStreak();
        co_return true;
    } catch (const std::exception& error) {
        isSending = false;
        if (KorrinSettings::IsDebugMode()) KorrinLog::Exception(error);
        co_return false;
    }
}

// The delay runs in real time but the spacing in scaled time, hence the loop. With the last
// success at 100 and the clock at 104 it waits 6 more seconds; at 112 with a post still running
// the remainder is -2, so it polls at 0.1 seconds.
engine::Task<void> ScoreReporter::WaitForSpacing() {
    co_await engine::Delay(kSpacingSeconds);
    // Another send may have gone out meanwhile: wait until the spacing allows this one.
    while (isSending || engine::Time::time() - lastSentTime < kSpacingSeconds)
        co_await engine::Delay(std::max(0.1, static_cast<double>(kSpacingSeconds - (engine::Time::time() - lastSentTime))));
}

engine::Task<void> ScoreReporter::Replay() {
    replaying = true;
    // Rounds until the queue holds nothing but events that failed in this replay: events queued
    // while it runs go out in the next round; a failed one waits for the next success or sign-in.
    std::vector<ScoreEventCache> failed;
    for (;;) {
        // A copy, because Send reloads and erases from the shared queue while this round is
        // suspended.
        std::vector<ScoreEventCache> taken = eventCache.scoreEventCaches;
        // Takes out one copy per failure: a queue of A, A, B with A failed once leaves A, B for
        // this round.
        for (const ScoreEventCache& event : failed)
            if (auto it = std::find(taken.begin(), taken.end(), event); it != taken.end()) taken.erase(it);
        if (taken.empty()) break;
        pendingReplay.insert(pendingReplay.end(), taken.begin(), taken.end());
        bool stopped = false;
        for (const ScoreEventCache& event : taken) {
            try {
                co_await WaitForSpacing();
            } catch (const std::exception&) {
                stopped = true;  // the engine stopped: the events stay queued for the next run
                break;
            }
            // A failed event stays in the stored queue and is noted here, so that later rounds
            // pass over it and the loop can end.
            if (!co_await Send(event.name, event.amount, false, true)) failed.push_back(event);
            if (auto it = std::find(pendingReplay.begin(), pendingReplay.end(), event); it != pendingReplay.end())
                pendingReplay.erase(it);
        }
        if (stopped) break;
        eventCache.Load();
    }
    replaying = false;
}

void ScoreReporter::ReplayQueued() {
    if (replaying || !PlatformAuthManager::IsLoggedInAsUser()) return;
    eventCache.Load();
    if (eventCache.scoreEventCaches.empty()) return;
    Replay();
}

void ScoreReporter::ReplayOnSignIn() {
    PlatformAuthManager::onLoggedIn.Subscribe([] { ReplayQueued(); });
}

void ScoreReporter::Queue(const std::string& name, int32_t amount, bool isBackLog) {
    // A LOGGED_IN event that cannot be sent is dropped rather than stored.
    if (name == "LOGGED_IN") return;
    if (!isBackLog) eventCache.scoreEventCaches.push_back({name, amount});
    eventCache.Save();
}

void ScoreReporter::RemoveQueued(const std::string& name, int32_t amount) {
    eventCache.Load();
    auto& queue = eventCache.scoreEventCaches;
    // Events have no identity beyond name and amount, so the first equal entry goes; with
    // duplicates the others stay.
    if (auto it = std::find(queue.begin(), queue.end(), ScoreEventCache{name, amount}); it != queue.end()) {
        queue.erase(it);
        eventCache.Save();
    }
}

const bool ScoreReporter::kRunReset = engine::AddRunReset([] {
    eventCache = {};
    ScoreEventCacheSave::hasInit = false;
    // With 0 here, a send at game time 4 counts as within the spacing and is held back.
    lastSentTime = 0;
    isSending = false;
    pendingReplay.clear();
    replaying = false;
    storedQueue.reset();
});

}  // namespace KorrinSDK
