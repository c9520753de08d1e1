// PlaythroughDriver: plays the whole game the way a player does, by what the screens show: it
// walks with the joystick towards what it needs, taps the buttons where they are drawn and waits
// for the game to answer. It decides every step from the game's state, so it starts from a fresh
// install or from whatever a run saved before (a second run, a run killed half way) and goes on to
// the end. Every input goes through the engine's injector, so an InputRecorder running beside it
// records a script that plays the same road again.
//
// The road is a list of named steps, each with a test of whether the saved game already holds it;
// a new step (a video watched for a boost, a view opened from the heads-up screen) is one more
// entry of Steps().
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Vector.h"

class GameHost;
class SpeedBoostPopup;
namespace engine {
class GameObject;
}

class PlaythroughDriver {
public:
    struct Step {
        std::string name;
        std::function<bool()> done;                           // the saved game holds it already
        std::function<::testing::AssertionResult()> play;     // plays it from where the game is
    };

    // The driver records a script: its frames wait for the network as a replay's do.
    explicit PlaythroughDriver(GameHost& host);
    ~PlaythroughDriver();

    // The islands of the chain, in the order their portals lead.
    static const std::vector<std::string>& IslandChain();
    static constexpr const char* kLastIsland = "BlackLand";
    static constexpr const char* kHub = "BASE_HUB";
    // The tester panel's corner gesture the driver draws (a development build's
    // GAME_TESTER_SEQUENCE must name it before the framework starts for the panel to open).
    static constexpr const char* kTesterGesture = "TopLeft,TopRight,BottomRight";
    // Signed in to the player platform: its steps are played only then.
    static bool PlatformThere();

    std::vector<Step> Steps();
    // Plays every step not done yet, in order; stops at the first that fails or when `stop` holds
    // (checked between frames).
    ::testing::AssertionResult PlayAll();
    void set_stop(std::function<bool()> stop) { stop_ = std::move(stop); }
    bool stopped() const { return stopped_; }

    // One frame; false once the stop condition held (the frame is not run then).
    bool Frame();
    bool Frames(int count);
    bool StepUntil(const std::function<bool()>& condition, int limit);
    // A press and release at a point of the 1080 x 1920 screen (y up), then one frame.
    void Tap(engine::Vector2 at);
    // Taps the centre of the active button of that object name (under `within` when given);
    // false when none shows.
    bool TapButton(const std::string& objectName, engine::GameObject* within = nullptr);
    // Walks with the joystick towards the world point until within `radius` (flat distance) or
    // `until` holds; false when neither came within `limit` frames.
    bool WalkTo(engine::Vector3 target, float radius, const std::function<bool()>& until = {}, int limit = 900);

    // The simulated ad network has a rewarded video once the speed offer shows (as the ads tests
    // script it), and none before: the road's one video. Called before every frame, by the driver
    // and by a replay of its script alike, so both play the same game.
    static void FillVideoWhenOffered();

    // The upgrade the road buys, and its level as saved.
    static constexpr const char* kUpgrade = "damage_upgrade";
    static int UpgradeLevel();
    // Missions collected, as saved.
    static int MissionsCollected();

    // Steps of the road.
    ::testing::AssertionResult DuelRareCreature(bool win);
    ::testing::AssertionResult PlayIsland();
    ::testing::AssertionResult VisitZoo();
    ::testing::AssertionResult BoostSpeedWithVideo();
    ::testing::AssertionResult FishACatch();
    ::testing::AssertionResult HatchAnEgg();
    ::testing::AssertionResult BuyAnUpgrade();
    ::testing::AssertionResult CollectAMission();
    ::testing::AssertionResult SkipVideoWithCurrency();
    // The platform's steps: skipped, harmlessly, without a platform.
    ::testing::AssertionResult CollectPlatformTreasure();
    ::testing::AssertionResult TurnDailyWheel();
    ::testing::AssertionResult ClaimDailyStreak();
    // From the heads-up screen's achievements button: claims the first capture's badge on the
    // achievements screen, which redeems its achievement, lets the reward show and closes it.
    ::testing::AssertionResult RedeemAnAchievement();
    // The achievement the road redeems, and whether one is redeemed as saved.
    static constexpr const char* kRedeemedAchievement = "capture_first";
    static bool AchievementRedeemed(const std::string& id);
    // The heads-up screen's MORE GAMES button (without a cross-promotion server the game says
    // the page is not there yet).
    ::testing::AssertionResult OpenMoreGames();
    // A development build's tester panel: its gesture, then the back key; skipped without it.
    ::testing::AssertionResult OpenAndCloseTesterPanel();

private:
    bool ClosePopups();
    // Spins the daily wheel when it shows (once its rewards came) and closes it; false when it does not show.
    bool TurnSpinWheel();
    void CollectCoinsAndChest();
    void ReleaseStick();
    ::testing::AssertionResult FeedPortal();
    void PayGate();
    ::testing::AssertionResult CrossPortal();
    // Opens the hub's speed offer and starts the boost (by a video, or by the skip-ad currency).
    ::testing::AssertionResult StartSpeedBoost(SpeedBoostPopup& popup);

    GameHost& host_;
    bool settled_ = false;  // the host's setting before the driver came
    std::function<bool()> stop_;
    bool stopped_ = false;
    bool stickDown_ = false;
    bool wheelTurned_ = false;  // this run's wheel was spun
    bool streakClaimed_ = false;  // this run claimed the streak's day
    engine::Vector2 stickAt_{};
};
