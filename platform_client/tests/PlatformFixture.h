// The platform client tests' fixture: a fresh engine (settings in memory), the fake platform
// server over TLS with the client trusting its test authority, platform settings pointing at it
// (testing environment, a game id, the game's handler classes), the client's process state reset,
// and a captured log. Helpers pump frames until an answer is in (Await) and advance real and scaled
// time with explicit deltas (Advance); nothing sleeps.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "EngineFixture.h"
#include "FakePlatformServer.h"
#include "LogCapture.h"
#include "engine/net/Http.h"
#include "engine/async/Task.h"
#include "platform_client/settings/KorrinSettings.h"

namespace platformtests {

class PlatformTest : public engine::testing::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frames of no time until `done` holds, waiting on the HTTP worker between them; false when a
    // bound of machine time that only a hung test reaches passed first.
    bool PumpUntil(const std::function<bool()>& done, double maxSeconds = 20);
    // Pumps until the task completes and returns its result.
    template <class T>
    T Await(engine::Task<T> task) {
        EXPECT_TRUE(PumpUntil([&] { return task.IsCompleted(); })) << "the task did not complete";
        if constexpr (std::is_void_v<T>) {
            task.Result();
        } else {
            return task.Result();
        }
    }
    // Advances real and scaled time by `seconds` in frames of at most `frame` seconds (below the
    // engine's cap on one frame's scaled delta).
    void Advance(double seconds, float frame = 0.25f);
    // Pumps frames until the server has received `count` requests for the route.
    bool ServerReceives(const std::string& method, const std::string& route, std::size_t count);

    // The client's stored tokens, as the platform issued them.
    void SignInTokens(const std::string& access = "access-1", const std::string& refresh = "refresh-1");
    // A signed-in player: the server's tokens stored and a user of role "USER".
    void SignInAsUser();
    size_t Logged(engine::LogType type, std::string_view text) const { return log_->Count(type, text); }
    std::string AllLogText() const;

    KorrinSDK::KorrinSettings& settings() { return *settings_; }

    std::unique_ptr<KorrinSDK::testing::FakePlatformServer> server_;
    std::shared_ptr<engine::HttpClient> client_;
    std::unique_ptr<engine::testing::LogCapture> log_;
    KorrinSDK::KorrinSettings* settings_ = nullptr;
};

}  // namespace platformtests
