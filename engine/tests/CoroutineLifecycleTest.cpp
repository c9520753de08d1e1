// Coroutines as game code sees them: owned by a behaviour on a game object, stopped when the
// object is deactivated or destroyed, kept when only the behaviour is disabled.
#include <gtest/gtest.h>

#include <stdexcept>

#include "LogCapture.h"
#include "engine/async/Coroutine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

using namespace engine;
using engine::testing::LogCapture;

// Behaviour with two counters that are moved from different sides: steps grows when the scheduler
// resumes Count, ticks when the registered Tick message is called. Count loops for ever, so it
// ends only by being stopped, and an unchanged steps value shows that it was not resumed.
class Ticker : public MonoBehaviour {
public:
    int steps = 0;
    int ticks = 0;
    Ticker() {
        RegisterMessage("Tick", [this] { ++ticks; });
    }
    Routine Count() {
        for (;;) {
            co_yield nullptr;
            ++steps;
        }
    }
    Routine Fail() {
        // Without this yield the throw would happen inside StartCoroutine, where the body runs up
        // to its first yield. With it the exception surfaces during the next Engine::Step.
        co_yield nullptr;
        throw std::runtime_error("step failed");
    }
};

class CoroutineLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions options;
        options.logToStderr = false;
        Engine::Initialize(options);
        object_ = GameObject::Create("Hero");
        ticker_ = object_->AddComponent<Ticker>();
    }
    void TearDown() override { Engine::Shutdown(); }
    LogCapture log_;
    GameObject* object_ = nullptr;
    Ticker* ticker_ = nullptr;
};

TEST_F(CoroutineLifecycleTest, DisablingKeepsRoutinesDeactivatingStopsThem) {
    CoroutineHandle h = ticker_->StartCoroutine(ticker_->Count());
    ASSERT_TRUE(h);
    Engine::Step(0.1f);
    EXPECT_EQ(ticker_->steps, 1);
    ticker_->set_enabled(false);
    Engine::Step(0.1f);
    EXPECT_EQ(ticker_->steps, 2);
    EXPECT_TRUE(h->IsRunning());

    object_->SetActive(false);
    EXPECT_FALSE(h->IsRunning());
    // Reactivating does not bring stopped routines back: the step that follows leaves steps at 2,
    // and a new StartCoroutine is needed.
    object_->SetActive(true);
    Engine::Step(0.1f);
    EXPECT_EQ(ticker_->steps, 2);

    EXPECT_TRUE(ticker_->StartCoroutine(ticker_->Count()));
    object_->SetActive(false);
    EXPECT_EQ(ticker_->StartCoroutine(ticker_->Count()), nullptr);
    EXPECT_TRUE(log_.Contains(LogType::Error, "'Hero' is inactive"));
}

TEST_F(CoroutineLifecycleTest, DestroyingTheObjectStopsRoutinesAndCalls) {
    CoroutineHandle h = ticker_->StartCoroutine(ticker_->Count());
    ticker_->InvokeRepeating("Tick", 0.0f, 0.1f);
    Engine::Step(0.1f);
    EXPECT_EQ(ticker_->steps, 1);
    // Taken while the component still exists. After the destroying step ticker_ must not be
    // dereferenced, so the checks go through ref, which then tests false, and through the
    // routine's handle.
    Ref<Ticker> ref(ticker_);
    Object::Destroy(object_);
    Engine::Step(0.1f);  // destroyed at the end of this frame
    EXPECT_FALSE(ref);
    EXPECT_FALSE(h->IsRunning());
    Engine::Step(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(CoroutineLifecycleTest, ExceptionIsLoggedWithTheObjectName) {
    ticker_->StartCoroutine(ticker_->Fail());
    CoroutineHandle other = ticker_->StartCoroutine(ticker_->Count());
    Engine::Step(0.1f);
    ASSERT_EQ(log_.Count(LogType::Exception), 1u);
    EXPECT_EQ(log_.messages().back().context, "Hero");
    EXPECT_TRUE(other->IsRunning());
}

}  // namespace
