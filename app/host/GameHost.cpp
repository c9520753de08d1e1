/*
 * Runs one game session from engine start to saved shutdown, frame by frame. Start brings the
 * engine up, picks the certificate trust, attaches the event log and the stories, settles whether
 * progress may be saved, then loads scene 0. Step advances one frame, and StepFrames and RunScript
 * are loops over it, the latter feeding in recorded input. Shutdown saves while the log can still
 * tell the outcome, then undoes what Start attached. The running flag ties them together: stepping
 * does nothing without it, and Shutdown acts once per Start.
 */
#include "app/host/GameHost.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/diag/Debug.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/render/ScreenFrame.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "foundation/save/PrefsKey.h"
#include "foundation/save/SecurePrefs.h"
#include "framework/core/Core.h"
#include "framework/attribution/AppsFlyerService.h"
#include "framework/firebase/AnalyticsServices.h"
#include "framework/social/SocialServices.h"
#include "platform_client/net/KorrinRequestRunner.h"
#include "sims/AndroidSims.h"
#include "sims/PrivacySims.h"
#include "ads/native/NativeBridges.h"
#include "world/islands/IslandSceneManager.h"

GameHost::GameHost(GameHostOptions options) : options_(std::move(options)) {
    // Written as a negation so that NaN is caught too: 0, -1 and NaN all become 1/60 s.
    if (!(options_.step > 0.0f)) options_.step = 1.0f / 60.0f;
}

GameHost::~GameHost() {
    Shutdown();
}

void GameHost::RegisterScenes() {
    for (const auto& [island, buildIndex] : IslandSceneManager::BuildIndexes()) {
        const std::string name = IslandSceneName(island);
        engine::SceneManager::RegisterSceneAsset(buildIndex, name, ScenePath(name));
    }
}

bool GameHost::Start() {
    if (running_) return true;
    engine::EngineOptions engineOptions;
    engineOptions.persistentPrefs = options_.persistentPrefs;
    engineOptions.persistentDataPath = options_.persistentDataPath;
    engineOptions.contentRoot = options_.contentRoot;
    engineOptions.logToStderr = options_.echoEngineLog;
    engine::Engine::Initialize(engineOptions);
    // The wall clock moves with the frames, not with the machine: a scripted run repeats itself.
    engine::WallClock::UseSystemClock(false);
    // What this build's remote configuration serves the platform screens: the dashboard shown, its
    // community-missions button not.
    engine::sim::RemoteConfigSim::Get().entries = {{"SHOW_KORRIN_UI", "true"}, {"SHOW_DISCORD_UI", "false"}};
    // Both sizes must be positive; otherwise the engine keeps the resolution it already has.
    if (options_.screenWidth > 0 && options_.screenHeight > 0)
        engine::Screen::SetResolution(options_.screenWidth, options_.screenHeight);
    engine::ScreenFrame::SetEnabled(options_.drawScreen);
    frame_ = 0;
    // Set before the trust check because Shutdown returns at once when this is false, and a
    // refused certificate file must still take the started engine down.
    running_ = true;
    if (!InstallPlatformTrust()) {
        Shutdown();
        return false;
    }

    events_.set_echo(options_.echoEvents);
    // Drops the lines of an earlier run, so it has to come before CheckStoredSettings, which
    // already writes lines for this one.
    events_.Clear();
    // The frame is read anew for each line, so what is told during Start carries frame 0.
    events_.Attach([this] { return frame_; });
    CheckStoredSettings();

    // The presenter is in place before the framework and the first scene start, so a consent
    // request made by either reaches it.
    PresentConsentScreens();
    consentStory_.Attach();
    islandStory_.Attach();
    crossPromoStory_.Attach();
    adsStory_.Attach();
    adventureStory_.Attach();
    moreGamesStory_.Attach();
    // The framework starts itself before the first scene, when its configuration allows it.
    Velloran::Core::RuntimeInitializeOnLoad();
    // A caller's own registration replaces the default scenes entirely, so it must supply build
    // index 0, which is loaded next.
    if (options_.registerScenes)
        options_.registerScenes();
    else
        RegisterScenes();
    engine::SceneManager::LoadSceneImmediate(0);
    return true;
}

// Decides whether this run may save and tells at most one reason why not. A reason the settings
// store already has wins, and the key is then not compared with the stored data.
void GameHost::CheckStoredSettings() {
    saved_ = false;
    // A key that cannot be used still lets the run play, on a key of its own that nothing keeps.
    std::string keyError;
    try {
        PrefsKey::Current();
    } catch (const PrefsKeyError& error) {
        // Kept for the check below: the run-only key would work for writing, but what it wrote
        // could not be read by a later run, so this error must stop saving.
        keyError = error.what();
        PrefsKey::UseRunOnlyKey();
    }
    if (!options_.persistentPrefs) return;
    const std::string folder = engine::Application::persistentDataPath();
    if (engine::Application::persistentDataPathIsTemporary())
        events_.Note("progress is kept in " + folder +
                     ", a temporary folder: neither HOME nor XDG_DATA_HOME is set");
    std::string reason = engine::PlayerPrefs::notSavingReason();
    if (reason.empty()) {
        // Checked before anything is written: a save made with another key is never overwritten.
        const std::string keyProblem = keyError.empty() ? SecurePrefs::KeyProblem() : keyError;
        if (!keyProblem.empty()) {
            reason = keyProblem + "; the saved progress in '" + folder + "' is left untouched";
            engine::PlayerPrefs::StopSaving(reason);
        }
    }
    if (!reason.empty()) events_.Note("playing without saving: " + reason);
}

// The option names the file first, then the environment variable; an empty value in either counts
// as unset. False is returned only when a file was named and could not be used, which makes Start
// fail.
bool GameHost::InstallPlatformTrust() {
    std::string path = options_.trustedAuthoritiesFile;
    if (path.empty()) {
        const char* fromEnvironment = std::getenv(kTrustVariable);
        if (fromEnvironment) path = fromEnvironment;
    }
    if (path.empty()) return true;  // the system's store
    std::ifstream file(path, std::ios::binary);
    std::ostringstream pem;
    if (file) pem << file.rdbuf();
    // An empty file opens without error but lacks the marker, so it is refused like a missing one.
    if (!file || pem.str().find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
        engine::Debug::LogError("the platform's certificate authority file \"" + path +
                                "\" could not be read as PEM certificates");
        return false;
    }
    KorrinSDK::KorrinRequestRunner::UseHttpClient(std::make_shared<engine::HttpClient>(pem.str()));
    return true;
}

void GameHost::PresentConsentScreens() {
    auto& platform = engine::sim::ConsentPlatformSim::Get();
    // The data-processing services the game's consent platform is set up with.
    platform.services = {Velloran::AnalyticsConsentIds::Analytics, Velloran::AnalyticsConsentIds::PersonalizedAds,
                         Velloran::FacebookService::UsercentricsServiceId,
                         Fernwick::Brisklite::FacebookDataProcessingConsent::ServiceId,
                         Velloran::Attribution::AppsFlyer::AppsFlyerService::UsercentricsServiceId};
    consentScreenShown_ = false;
    // The callback captures this host, so Shutdown clears it. It only raises the flag and leaves
    // the answer to a later Step.
    platform.presenter = [this](const engine::sim::ConsentPlatformSim::Request& request) {
        consentScreenShown_ = true;
        events_.Note(request.layer == engine::sim::ConsentPlatformSim::Layer::First
                         ? "consent asked: privacy choices (first start)"
                         : "consent asked: privacy settings");
    };
}

void GameHost::AnswerConsentScreens() {
    if (!consentScreenShown_) return;
    // Cleared before responding, so a screen that the answer itself brings up raises the flag
    // again and is answered in the next frame.
    consentScreenShown_ = false;
    if (engine::sim::ConsentPlatformSim::Get().Respond(options_.acceptConsent))
        events_.Note(options_.acceptConsent ? "consent answered: accept all" : "consent answered: refuse all");
}

// Blocks the frame until no request is unanswered, at most for the cap. If one request hangs, a
// single frame waits the full cap and the following ones pass at once; when the count is next seen
// at zero, waiting is allowed again.
void GameHost::SettleNetwork() {
    if (!settleNetwork_) return;
    if (engine::HttpClient::Unanswered() == 0) {
        settleGaveUp_ = false;
        return;
    }
    if (settleGaveUp_) return;
    using clock = std::chrono::steady_clock;
    // The steady clock keeps the limit independent of changes to the system time.
    const auto giveUpAt = clock::now() + std::chrono::duration_cast<clock::duration>(
                                             std::chrono::duration<double>(kSettleCapSeconds));
    while (engine::HttpClient::Unanswered() > 0) {
        if (clock::now() >= giveUpAt) {
            settleGaveUp_ = true;
            char seconds[16];
            std::snprintf(seconds, sizeof seconds, "%g", kSettleCapSeconds);
            events_.Note("the network has not answered in " + std::string(seconds) +
                         " s: frames go on without waiting for it");
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void GameHost::Step() {
    if (!running_) return;
    SettleNetwork();
    // Raised after settling and before the engine step: in the first Step, a give-up line reads
    // frame 0 and the game's own lines read frame 1.
    ++frame_;
    // The player answers a consent screen one frame after it showed.
    AnswerConsentScreens();
    engine::Engine::Step(options_.step);
}

void GameHost::StepFrames(long frames) {
    for (long i = 0; i < frames && running_; ++i) Step();
}

// Returns the number of frames run, which is 0 when the host is not running or the script's step
// does not match.
long GameHost::RunScript(const engine::InputScript& script, const std::function<bool()>& stop) {
    if (!running_) return 0;
    // At another step the same input lands at other moments of the game and plays another road.
    if (script.step > 0 && !engine::InputScript::SameStep(script.step, options_.step)) {
        engine::Debug::LogError("the script was recorded at a frame step of " + std::to_string(script.step) +
                                " s and plays only at it, not at " + std::to_string(options_.step) + " s");
        return 0;
    }
    engine::InputReplayer replayer(script);
    // Recorded positions are scaled per axis to the current screen: at twice the script's width, a
    // recorded x of 100 lands at 200.
    replayer.set_positionScale(engine::Vector2(static_cast<float>(engine::Screen::width()) / kScriptScreenWidth,
                                               static_cast<float>(engine::Screen::height()) / kScriptScreenHeight));
    replayer.Start();
    // Waiting for the network is forced on during playback, so answers depend less on its speed
    // for the frame they land in. The earlier setting is put back afterwards.
    const bool settled = settleNetwork_;
    settleNetwork_ = true;
    long ran = 0;
    // Checked before each frame, so a condition that already holds runs none; an empty stop
    // function is skipped.
    while (running_ && !replayer.finished() && !engine::Application::quitRequested() && !(stop && stop())) {
        Step();
        ++ran;
    }
    replayer.Stop();
    settleNetwork_ = settled;
    return ran;
}

void GameHost::Shutdown() {
    if (!running_) return;
    // Cleared first, so a later call, such as the destructor's after an explicit Shutdown, does
    // nothing.
    running_ = false;
    const bool written = engine::PlayerPrefs::Save();
    // Settings held in memory by choice (tests) count as kept.
    saved_ = written || !options_.persistentPrefs;
    // The log is not attached when Start failed on the certificate file, and then no line about
    // saving is told.
    if (events_.attached()) {
        std::string reason = engine::PlayerPrefs::notSavingReason();
        if (reason.empty()) reason = "the settings file could not be written";
        events_.Note(saved_ ? "saved" : "not saved: " + reason);
    }
    consentStory_.Detach();
    islandStory_.Detach();
    crossPromoStory_.Detach();
    adsStory_.Detach();
    adventureStory_.Detach();
    moreGamesStory_.Detach();
    engine::sim::ConsentPlatformSim::Get().presenter = nullptr;  // it plays this host's player
    // Must follow the saved line and precede the engine's shutdown, since it removes the log from
    // the engine's systems.
    events_.Detach();
    // The framework's services end with the run, so the next start (a test, a second run) asks
    // them afresh, as a new process would.
    if (Velloran::Core::IsInitialized()) Velloran::Core::Deinitialize(nullptr);
    engine::Engine::Shutdown();
    // The next run (a test, a second start) begins with the engine's own client again.
    KorrinSDK::KorrinRequestRunner::UseHttpClient(nullptr);
}
