// GameHost: runs the game headless. Start brings up the engine (stored settings in a file for the
// real game, in memory for tests), the framework, the build list of the nine scene documents and
// the player platform's trust, then loads build index 0 (GrassLand; its island scene manager sends
// a returning player on to the island last visited). Frames advance by a fixed step: game time
// and the engine's wall clock move by exactly that step each frame, so a run under an input
// script repeats itself (answers from the network still arrive in real time). The event log
// prints the game's story as it happens. On a first start the consent platform's banner asks the
// player; the headless host answers it at the next frame with the answer of its options (a later
// start does not ask again: the platform keeps the answer). One host per process at a time; main
// thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/host/AdsStory.h"
#include "app/host/AdventureStory.h"
#include "app/host/ConsentStory.h"
#include "app/host/CrossPromoStory.h"
#include "app/host/GameEventLog.h"
#include "app/host/IslandStory.h"
#include "app/host/MoreGamesStory.h"
#include "engine/input/InputScript.h"

struct GameHostOptions {
    // Stored settings: an SQLite file in the persistent data folder (the real game) or memory.
    bool persistentPrefs = false;
    std::string persistentDataPath;  // "" keeps the engine's default folder
    std::string contentRoot;         // "" keeps the build's content folder
    float step = 1.0f / 60.0f;       // seconds of game and wall-clock time per frame
    bool echoEngineLog = true;       // engine log lines on stderr
    bool echoEvents = true;          // event lines on stdout
    // The build list; empty: the nine scene documents (RegisterScenes). Tests inject small scenes.
    std::function<void()> registerScenes;
    // Draw every frame onto the screen's picture (engine::ScreenFrame), for a window to show.
    bool drawScreen = false;
    // The screen's size in pixels; 0 keeps the engine's default (1080 x 1920).
    int screenWidth = 0;
    int screenHeight = 0;
    // A PEM file of the certificate authorities the platform client trusts instead of the
    // system's store (a loopback platform's own authority). "" reads KORRIN_CA_FILE; unset, the
    // system's store is used. Verification is never switched off.
    std::string trustedAuthoritiesFile;
    // The player's answer when the consent banner asks (the headless run plays the player): accept
    // every data-processing service, or refuse them all.
    bool acceptConsent = true;
};

class GameHost {
public:
    static constexpr const char* kTrustVariable = "KORRIN_CA_FILE";

    explicit GameHost(GameHostOptions options = {});
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // The nine scenes by their build indexes, each read from "scenes/<Name>.json".
    static void RegisterScenes();
    // The document path of a scene name.
    static std::string ScenePath(const std::string& sceneName) { return "scenes/" + sceneName + ".json"; }

    // Starts the engine and the framework, registers the scenes, loads build index 0. False (with
    // the reason logged) when the trust file given cannot be read; the engine then stays down.
    bool Start();
    bool running() const { return running_; }

    // One frame of the fixed step.
    void Step();
    // While on (always while RunScript plays), each frame starts only once no HTTP request is
    // still waiting on the network, so answers of a quick server land at the same frames however
    // loaded the machine is, and a recorded script plays the road it was recorded on. The wait is
    // capped at kSettleCapSeconds of real time: past it the host tells so once and lets frames
    // run until every request has been answered, then waits again.
    static constexpr double kSettleCapSeconds = 5.0;
    void set_settleNetwork(bool on) { settleNetwork_ = on; }
    bool settleNetwork() const { return settleNetwork_; }
    void StepFrames(long frames);
    // The screen the input scripts were recorded on; on another screen their points are scaled.
    static constexpr int kScriptScreenWidth = 1080;
    static constexpr int kScriptScreenHeight = 1920;

    // Feeds the script frame by frame until every frame of it has been played, then stops
    // feeding; returns the frames run. Its points are scaled to the current screen's size. A quit
    // request of the game or `stop` ends it early. A script recorded at another frame step is
    // refused (an error logged, no frame run).
    long RunScript(const engine::InputScript& script, const std::function<bool()>& stop = {});

    // Writes the stored settings and quits the engine. Idempotent. The last line tells the
    // truth: "saved", or "not saved: <reason>" when the settings did not reach the file (a run
    // that plays without saving, or a write that failed).
    void Shutdown();
    // Whether the last Shutdown saved the stored settings.
    bool saved() const { return saved_; }

    long frame() const { return frame_; }
    float step() const { return options_.step; }
    GameEventLog& events() { return events_; }

private:
    bool InstallPlatformTrust();
    // Tells, once, where progress goes when that is a temporary folder, and why this run plays
    // without saving when it does: the settings file is in use, read-only or unusable, or its
    // values cannot be decrypted with the key in use (then the file is left untouched).
    void CheckStoredSettings();
    // Plays the player on the simulated consent platform's screens.
    void PresentConsentScreens();
    void AnswerConsentScreens();
    void SettleNetwork();

    GameHostOptions options_;
    GameEventLog events_;
    ConsentStory consentStory_{events_};
    IslandStory islandStory_{events_};
    CrossPromoStory crossPromoStory_{events_};
    AdsStory adsStory_{events_};
    AdventureStory adventureStory_{events_};
    MoreGamesStory moreGamesStory_{events_};
    bool running_ = false;
    bool saved_ = false;
    long frame_ = 0;
    bool consentScreenShown_ = false;
    bool settleNetwork_ = false;
    bool settleGaveUp_ = false;
};
