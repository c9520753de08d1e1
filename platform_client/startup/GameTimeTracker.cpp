/*
 * Starts the parts of the platform client one after another, then counts play time in a coroutine
 * that runs until the engine stops. Each tick raises counters in the encrypted store, and when the
 * online counter passes its limit the tick starts a report: the custom scores first, then one
 * event. The quit hook posts through the same score method, so both obey its spacing. The busy
 * flags and the time of the last post are plain statics without locks, which relies on everything
 * here running on the main thread.
 */
#include "platform_client/startup/GameTimeTracker.h"

#include <algorithm>
#include <limits>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/badges/BadgeService.h"
#include "platform_client/leaderboards/LeaderboardApi.h"
#include "platform_client/connectivity/ConnectionChecker.h"
#include "platform_client/images/RemoteImageCache.h"
#include "platform_client/login/IdentitySignIn.h"
#include "platform_client/login/WalletLogin.h"
#include "platform_client/net/KorrinRequestRunner.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/save/GameSaveSync.h"
#include "platform_client/save/PlatformSaveSync.h"
#include "platform_client/scores/KorrinScoreManager.h"
#include "platform_client/scores/ScoreReporter.h"
#include "platform_client/services/PlatformFacades.h"
#include "platform_client/services/PlatformHandlers.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/util/LogMasker.h"

namespace KorrinSDK {
namespace {

// One start-up step: a failure is logged and the start-up goes on to the next.
template <class Step>
void RunStep(const char* what, Step step) {
    try {
        step();
    } catch (const std::exception& error) {
        KorrinLog::Error(std::string("platform start-up: ") + what + " failed; going on");
        KorrinLog::Exception(error);
    }
}

// Built outside the coroutine: a braced JSON list held across a suspension does not compile everywhere.
engine::Json GameIdBody() {
    return engine::Json{{"gameId", KorrinSettings::GetGameId()}};
}

// An amount of 5 of type "kills" becomes an "event" object {"amount":5,"type":"kills"} beside the
// game's id.
engine::Json ScoreBody(int32_t amount, const std::string& scoreType) {
    return engine::Json{{"gameId", KorrinSettings::GetGameId()}, {"event", {{"amount", amount}, {"type", scoreType}}}};
}

// Stored counters stay within 0..INT32_MAX: a damaged or a very large stored value never wraps.
int32_t StoredCount(const char* key) {
    // A missing key reads as 0, and so does a stored -5.
    return std::max(0, SecurePrefs::GetInt(key, 0));
}

int32_t OneMore(int32_t count) {
    return count < std::numeric_limits<int32_t>::max() ? count + 1 : count;
}

bool IsOnline() {
    // Both tests must hold: a device that has a network but cannot reach the platform's server
    // counts as offline.
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable &&
           ConnectionChecker::IsServerReachable();
}

}  // namespace

void GameTimeTracker::InitializePlatform() {
    // A later scene start ends here, so the counter and the quit object are not created a second
    // time.
    if (platformInitialized) {
        PlatformAuthManager::LoginUser();
        return;
    }
    RunStep("the game's save sync", [] { SaveSyncGame::Install(std::make_shared<GameSaveSync>()); });
    RunStep("the connectivity watcher", [] { ConnectionChecker::StartChecking(); });
    RunStep("the service handlers", [] { PlatformServicesSetup::InstallHandlers(); });
    RunStep("the identity-provider sign-in", [] { IdentitySignIn::Init(); });
    RunStep("the custom score store", [] { KorrinScoreManager::Init(); });
    RunStep("the score queue's replay", [] { ScoreReporter::ReplayOnSignIn(); });
    RunStep("the sign-in", [] { PlatformAuthManager::LoginUser(); });
    // Must run while platformInitialized is still false: StartGameTimeCounter returns at once when
    // it is set, so setting the flag before this step would leave the run without a counter.
    RunStep("the play-time counter", [] { StartGameTimeCounter(); });
    RunStep("the quit hook", [] {
        engine::GameObject* host = engine::GameObject::Create("KorrinQuitHook");
        host->AddComponent<KorrinQuitHook>();
        // Without this the object would go away with the scene that created it, and a quit from a
        // later scene would not be reported.
        engine::Object::DontDestroyOnLoad(host);
    });
    // Set even when a step above failed, so a failed step is not tried again by a later call in
    // the same run.
    platformInitialized = true;
}

void GameTimeTracker::StartGameTimeCounter() {
    if (platformInitialized) return;
    CountGameTime();
}

engine::Task<void> GameTimeTracker::CountGameTime() {
    for (;;) {
        try {
            co_await engine::Delay(1.0);
        } catch (const std::exception&) {
            co_return;  // the engine stopped
        }
        // Offline seconds count here, but not in the two counters below.
        SetGameTime(OneMore(GetGameTime()));
        if (IsOnline()) {
            SetTotalGameTime(OneMore(GetTotalGameTime()));
            SetCommunityTimer(OneMore(GetCommunityTimer()));
        }
        // The comparison is strict, so the report starts on the tick that brings the timer to 301.
        // While a report is still running the timer keeps rising, and the first tick after its end
        // can start the next one.
        if (GetCommunityTimer() > kReportAfterSeconds && !reportBusy) {
            SetCommunityTimer(0);
            ReportPlayTime();
        }
    }
}

engine::Task<void> GameTimeTracker::ReportPlayTime() {
    reportBusy = true;
    co_await SendCurrentScore();
    // Sends whole minutes of all the stored play time, not of the span since the last report: 359
    // seconds give "5".
    PlatformHandlers::TrackEvent("Total_Play_Time", {{"playTime", std::to_string(GetGameTime() / 60)}}, true);
    reportBusy = false;
}

engine::Task<bool> GameTimeTracker::SendCurrentScore() {
    // With the last post at 0, a call at time 30 is still skipped and one at 30.5 goes on. The
    // check stands before the loop, so the first post of a round does not hold back the other
    // types.
    if (engine::Time::time() - lastScoreSendTime <= kScoreSpacingSeconds) co_return false;
    std::vector<engine::Task<void>> posts;
    for (const CustomScoreType& type : KorrinScoreManager::GetScoreTypes()) {
        int32_t amount = type.GetAmount();
        if (amount <= 0) continue;
        engine::Json body = ScoreBody(amount, type.scoreType);
        // Marked when a post is sent, not when it succeeds, so a failed post starts the spacing
        // too. If every amount is 0 nothing is marked, and the method still returns true.
        lastScoreSendTime = engine::Time::time();
        // The payload and the type are parameters, not captures: parameters live in the
        // coroutine's own frame, while captures would be gone with this temporary lambda once the
        // first wait is reached.
        posts.push_back([](engine::Json payload, CustomScoreType scoreType) -> engine::Task<void> {
            auto result = co_await PlatformApiClient::DoPost<engine::Json>("updatePlayTime", std::move(payload));
            if (result.success) scoreType.AddScore(0);
        }(std::move(body), type));
    }
    co_await engine::WhenAll(std::move(posts));
    co_return true;
}

engine::Task<void> GameTimeTracker::OnAppQuit() {
    KorrinLog::Debug("app quitting, sending current score...");
    // The spacing applies here as well: a quit 10 seconds after a report posts nothing.
    co_await SendCurrentScore();
    KorrinLog::Debug("app quitting, current score sent...");
}

void GameTimeTracker::OnDidRewardedAction() {
    if (rewardedActionBusy) return;
    rewardedActionBusy = true;
    RewardedAction();
}

engine::Task<void> GameTimeTracker::RewardedAction() {
    engine::Json body = GameIdBody();
    // The reply is not looked at, so the user is fetched again after a refused post too. The busy
    // flag drops only after both requests.
    co_await PlatformApiClient::DoPost<engine::Json>("earn", std::move(body));
    co_await PlatformApiClient::DoGet<Data::User>("Users/Me", true);
    rewardedActionBusy = false;
}

int32_t GameTimeTracker::GetGameTime() {
    return StoredCount(kGameTimeKey);
}
void GameTimeTracker::SetGameTime(int32_t seconds) {
    SecurePrefs::SetInt(kGameTimeKey, seconds);
}
int32_t GameTimeTracker::GetTotalGameTime() {
    return StoredCount(kTotalGameTimeKey);
}
void GameTimeTracker::SetTotalGameTime(int32_t seconds) {
    SecurePrefs::SetInt(kTotalGameTimeKey, seconds);
}
int32_t GameTimeTracker::GetCommunityTimer() {
    return StoredCount(kCommunityTimerKey);
}
void GameTimeTracker::SetCommunityTimer(int32_t seconds) {
    SecurePrefs::SetInt(kCommunityTimerKey, seconds);
}

void GameTimeTracker::AddCustomScore(const std::string& scoreType, int32_t amount) {
    KorrinScoreManager::AddScore(scoreType, amount);
}

// Static state outlives an engine run within one process. Were platformInitialized left true, the
// next run would only renew the sign-in and have no counter.
const bool GameTimeTracker::kRunReset = engine::AddRunReset([] {
    platformInitialized = false;
    lastScoreSendTime = 0;
    rewardedActionBusy = false;
    reportBusy = false;
});

void KorrinQuitHook::OnApplicationQuit() {
    GameTimeTracker::OnAppQuit();
}

}  // namespace KorrinSDK

ENGINE_REGISTER(KorrinSDK::KorrinQuitHook, "KorrinSDK.KorrinQuitHook", engine::MonoBehaviour) {}
