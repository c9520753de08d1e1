/*
 * Checks when an object carrying ReviewModeOnlyObject stays active and that its companion is
 * hidden. Make builds the pair and steps one frame, and the tests arrange the review flag, the
 * platform and the serving of the remote configuration around that call. Whether the configuration
 * is served before or after Make decides what the component can go by at its start.
 */
#include <gtest/gtest.h>

#include "RemoteConfigServing.h"
#include "EngineFixture.h"
#include "ads/core/RemoteConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "world/game/GameManager.h"
#include "world/scene/ReviewModeOnlyObject.h"

namespace {

using engine::GameObject;

class ReviewModeOnlyObjectTest : public engine::testing::EngineFixture {
protected:
    static ReviewModeOnlyObject* Make() {
        GameObject* object = GameObject::Create("ReviewOnly");
        auto* only = object->AddComponent<ReviewModeOnlyObject>();
        // Assigned before the first step, so code of the component that runs in that step finds
        // its companion.
        only->target = GameObject::Create("Companion");
        Step(1);
        return only;
    }
};

TEST_F(ReviewModeOnlyObjectTest, ItExistsOnlyInReviewModeOnceRemoteConfigurationIsThere) {
    struct Case {
        const char* name;
        bool reviewMode;
        bool readyFirst;
        bool activeBeforeReady;
        bool activeAfterReady;
    };
    for (const Case c : {Case{"review, ready at start", true, true, true, true},
                         Case{"no review, ready at start", false, true, false, false},
                         Case{"no review, ready later", false, false, true, false},
                         Case{"review, ready later", true, false, true, true}}) {
        SCOPED_TRACE(c.name);
        // Each case is a run of its own, before remote configuration.
        EngineFixture::TearDown();
        // Each pass leaves the fixture set up, so the TearDown that gtest runs after the test
        // still has its matching SetUp.
        EngineFixture::SetUp();
        GameManager::reviewMode = c.reviewMode;
        if (c.readyFirst) adstests::ServeRemoteConfig({});
        ReviewModeOnlyObject* only = Make();
        EXPECT_FALSE(only->target->activeSelf()) << "the companion is hidden at start";
        EXPECT_EQ(only->gameObject()->activeSelf(), c.activeBeforeReady);
        // No Step follows here: the object has to have reacted by the time this call returns.
        if (!c.readyFirst) adstests::ServeRemoteConfig({});
        EXPECT_EQ(only->gameObject()->activeSelf(), c.activeAfterReady);
    }
}

TEST_F(ReviewModeOnlyObjectTest, OnIOSOnlyTheCompanionIsHidden) {
    engine::Application::facts().platform = engine::RuntimePlatform::IPhonePlayer;
    adstests::ServeRemoteConfig({});
    ReviewModeOnlyObject* only = Make();
    EXPECT_FALSE(only->target->activeSelf());
    EXPECT_TRUE(only->gameObject()->activeSelf());
}

}  // namespace
