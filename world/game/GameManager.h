// GameManager: starts the game's own services when a scene holding it loads: the advertising kit
// and the ads manager, the play-time counter (one tick per second of scaled game time), the
// review-mode read (retried every second until the remote parameter is there), the first-run
// record and the run count, and the frame rate. It takes the game speed by the message
// "SetGameSpeed" (a number, as the tester panel's game-speed parameter sends it). Its two
// process-wide flags are read elsewhere: isFirstPlay (the first two minutes of the first run) and
// reviewMode. A scene component; instance is the one that woke last.
#pragma once

#include "engine/core/Component.h"
#include "progression/economy/Currency.h"

class GameManager : public engine::MonoBehaviour {
public:
    // ---- Stored keys (plain stored settings) -------------------------------------------------
    static constexpr const char* kTimeInGameKey = "_game_timeInGame";  // int seconds, 0
    static constexpr const char* kTimesPlayedKey = "TimesPlayed";      // int starts, 0
    static constexpr float kFirstPlaySeconds = 120.0f;

    GameManager();

    void Awake() override;
    void Start() override;

    static int GetTimeInGame();
    static void SetTimeInGame(int seconds);
    // One second of play: the counter and the ads manager's seconds since the last interstitial.
    void CountGameTime();
    void StartCountingGameTime();
    void StartAdsDelayed();
    void ReadReviewMode();

    static inline engine::Ref<GameManager> instance;
    static inline bool isFirstPlay = false;
    static inline bool reviewMode = false;

    bool adsAvailableInEditor = false;
    bool useCurrencyToSkipRvAds = false;
    CurrencyReference adSkipCurrency;

private:
    static int TimesPlayed();
    static void SetTimesPlayed(int count);
};
