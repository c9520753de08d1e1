// GameTimeTracker: the entry point of the player-platform client and its play-time reporter. The
// game's start-up objects call InitializePlatform when a scene starts: the first call of the run
// starts the connectivity watcher, the service handlers, the identity-provider link listener, the
// custom score store, the sign-in, the play-time counter and the quit hook; later calls only renew
// the sign-in. The counter ticks once a second of real time for the life of the process; every five
// minutes of online play it reports the custom scores and a play-time event, without holding the
// counter up while the report's requests run. Static, main thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/async/Task.h"

namespace KorrinSDK {

class GameTimeTracker {
public:
    // Stored integers (seconds) in the encrypted store.
    static constexpr const char* kGameTimeKey = "KorrinSDK.GameTime";
    static constexpr const char* kTotalGameTimeKey = "KorrinSDK.GameTimeTotal";
    static constexpr const char* kCommunityTimerKey = "KorrinSDK.GameTimeDiscrodTimer";
    static constexpr int kReportAfterSeconds = 300;
    static constexpr float kScoreSpacingSeconds = 30;

    static void InitializePlatform();
    // Starts the counter unless the platform is initialised already.
    static void StartGameTimeCounter();
    // The counter: one step a second until the engine stops.
    static engine::Task<void> CountGameTime();
    // Posts every registered custom score above 0; false when skipped (within 30 s of the last post).
    static engine::Task<bool> SendCurrentScore();
    static engine::Task<void> OnAppQuit();
    // Reports a completed rewarded action; returns at once. Ignored while one is being reported.
    static void OnDidRewardedAction();

    static int32_t GetGameTime();
    static void SetGameTime(int32_t seconds);
    static int32_t GetTotalGameTime();
    static void SetTotalGameTime(int32_t seconds);
    static int32_t GetCommunityTimer();
    static void SetCommunityTimer(int32_t seconds);
    static void AddCustomScore(const std::string& scoreType, int32_t amount);

    // Set at the end of the first InitializePlatform of the run.
    static inline bool platformInitialized = false;
    static inline float lastScoreSendTime = 0;  // scaled game time of the last custom-score post
    static inline bool rewardedActionBusy = false;

private:
    // Puts the start-of-process state back at every engine start (stored values are kept).
    static const bool kRunReset;
    static engine::Task<void> ReportPlayTime();
    static engine::Task<void> RewardedAction();
    static inline bool reportBusy = false;
};

// The quit hook: a hidden persistent object that reports the scores once more when the
// application quits.
class KorrinQuitHook : public engine::MonoBehaviour {
protected:
    void OnApplicationQuit() override;
};

}  // namespace KorrinSDK
