/*
 * Builds and takes down the surroundings of a platform client test and drives its frames. SetUp
 * starts the fake server, points the HTTP client and the settings at it, and injects the settings
 * asset; TearDown releases these in an order that lets the client close before the server.
 * PumpUntil waits for real network answers in frames of zero length, while Advance moves game time
 * without waiting.
 */
#include "PlatformFixture.h"

#include <chrono>

#include "sims/AndroidSims.h"
#include "engine/platform/Application.h"
#include "engine/async/Async.h"
#include "engine/async/MainThreadDispatcher.h"
#include "engine/storage/Resources.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/net/KorrinRequestRunner.h"
#include "platform_client/startup/GameTimeTracker.h"

namespace platformtests {

void PlatformTest::SetUp() {
    EngineFixture::SetUp();
    engine::Application::Reset();  // reachability and the other device facts as a new device has them
    log_ = std::make_unique<engine::testing::LogCapture>();
    KorrinSDK::GameTimeTracker::ResetProcessState();
    engine::sim::InstallAll();
    server_ = std::make_unique<KorrinSDK::testing::FakePlatformServer>();
    // Needs the running server's certificate authority, so the server is created first.
    client_ = std::make_shared<engine::HttpClient>(server_->CertificateAuthorityPem());
    KorrinSDK::KorrinRequestRunner::UseHttpClient(client_);
    KorrinSDK::KorrinSettings::SetDeploymentUrls(server_->BaseUrl(), server_->BaseUrl() + "dev/",
                                                 server_->BaseUrl() + "prod/");

    auto asset = std::make_unique<KorrinSDK::KorrinSettings>();
    asset->gameID = "glimmora";
    asset->deepLinkURL = "glimmora://korrin";
    asset->currentEnvironment = KorrinSDK::KorrinEnvironment::TESTING;
    asset->adHandler.lastSelectedScriptName = "FWAdHandler";
    asset->adTrackingHandler.lastSelectedScriptName = "FWAdTrackerAL";
    asset->hapticsHandler.lastSelectedScriptName = "KorrinHapticHandler";
    asset->firebaseManager.lastSelectedScriptName = "FWRemoteConfigsHandler";
    asset->playGamesManager.lastSelectedScriptName = "PlayGamesManager";
    asset->notificationsManager.lastSelectedScriptName = "NotificationsManager";
    // Taken before the move hands the asset over. The fixture keeps only this plain pointer, for
    // tests that change settings midway.
    settings_ = asset.get();
    engine::Resources::Inject(KorrinSDK::KorrinSettings::kResourcePath, std::move(asset));
}

void PlatformTest::TearDown() {
    // Runs first, while the server, the client and the log still exist for anything the engine
    // does as it shuts down.
    EngineFixture::TearDown();
    KorrinSDK::GameTimeTracker::ResetProcessState();
    client_.reset();  // closes its kept-alive connections before the server stops
    server_->Stop();
    server_.reset();
    log_.reset();
}

bool PlatformTest::PumpUntil(const std::function<bool()>& done, double maxSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    for (;;) {
        // A frame is run before the first check, so even a condition that already holds costs one
        // step. Its zero delta keeps timers where they are.
        Step(1, 0.0f);
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Sleeps until work arrives or 10 ms pass, which keeps the loop from spinning while the
        // HTTP worker is busy.
        engine::MainThreadDispatcher::WaitForWork(0.01);
    }
}

void PlatformTest::Advance(double seconds, float frame) {
    // The small margin stops rounding left over from the float subtraction from adding an extra,
    // almost empty frame.
    while (seconds > 1e-6) {
        // The last frame is cut to what remains: 1.1 s at 0.25 gives four full frames and one of
        // about 0.1.
        float dt = static_cast<float>(std::min<double>(frame, seconds));
        Step(1, dt);
        seconds -= dt;
    }
}

bool PlatformTest::ServerReceives(const std::string& method, const std::string& route, std::size_t count) {
    // Passes with more than `count` requests as well; a test that needs an exact number checks
    // CountOf afterwards.
    return PumpUntil([&] { return server_->CountOf(method, route) >= count; });
}

void PlatformTest::SignInTokens(const std::string& access, const std::string& refresh) {
    KorrinSDK::PlatformAuthManager::SetAccessToken(access);
    KorrinSDK::PlatformAuthManager::SetRefreshToken(refresh);
}

void PlatformTest::SignInAsUser() {
    // Sets the state directly and never calls LoginUser, so no sign-in flow is run.
    SignInTokens(server_->AccessToken(), server_->RefreshToken());
    // The optional must hold a user before its role can be set.
    KorrinSDK::PlatformAuthManager::currentUser = KorrinSDK::Data::User{};
    KorrinSDK::PlatformAuthManager::currentUser->role = "USER";
}

std::string PlatformTest::AllLogText() const {
    std::string text;
    for (const auto& message : log_->messages()) text += message.text + "\n";
    return text;
}

}  // namespace platformtests
