/*
 * Walks an AI character to objects and points and checks re-planning, arrival and final facing.
 * Walker spawns the character with a tuned navigation agent, a job is added, and frames are
 * stepped until the arrival callback sets a local flag or the frame limit runs out. Each test
 * steps one frame before adding its job.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CharacterFixture.h"
#include "characters/character/AICharacterBase.h"
#include "LogCapture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class JobTest : public CharacterFixture {
protected:
    AICharacterBase* Walker(Vector3 at, float speed) {
        return Spawn<AICharacterBase>("Walker", at, [speed](AICharacterBase* c) {
            c->useCurrencyInventoryModule = false;
            c->baseSpeed = speed;
            auto* agent = c->gameObject()->AddComponent<engine::NavMeshAgent>();
            // The radius of 0.5 counts towards the arrival distance. The very high acceleration
            // brings the walker to full speed almost at once, and a stopping distance of 0 leaves
            // it to the job to decide when to stop.
            agent->set_radius(0.5f);
            agent->set_acceleration(1000);
            agent->set_stoppingDistance(0);
        });
    }
    // Frames of 1/20 s until the condition holds or the frames run out; the frames taken.
    static int StepUntil(const std::function<bool()>& done, int limit = 2000) {
        return engine::testing::StepFramesUntil(done, limit, [] { Step(1, 0.05f); });
    }
};

TEST_F(JobTest, MovingToAnObjectFollowsItAndArrivesWithinRadiusPlusStopDistance) {
    AICharacterBase* walker = Walker({0, 0, 0}, 2);
    Step();
    GameObject* goal = GameObject::Create("Goal");
    goal->transform()->set_position({20, 0, 0});
    bool arrived = false;
    auto job = std::make_shared<MoveToObjectJob>(goal->transform(), 1.0f, [&] { arrived = true; });
    ASSERT_TRUE(walker->AddJob(job, 0, ""));
    EXPECT_TRUE(job->pathing);

    Step(5, 0.05f);  // a quarter second: no re-plan yet
    goal->transform()->set_position({20, 0, 10});
    // Five frames make 0.25 s and six more bring it to 0.55 s, just past the half second after
    // which the path is planned again.
    Step(6, 0.05f);  // past half a second the path aims at the moved target
    EXPECT_EQ(walker->agent->destination(), Vector3(20, 0, 10));

    StepUntil([&] { return arrived; });
    ASSERT_TRUE(arrived);
    const float distance = Vector3::Distance(walker->transform()->position(), goal->transform()->position());
    // Reach is the radius 0.5 plus the stop distance 1.0. At speed 2 a frame covers 0.1 units, so
    // stopping on the first frame within 1.5 leaves the walker above 1.3.
    EXPECT_LT(distance, 1.5f);
    EXPECT_GT(distance, 1.3f) << "it stops as soon as it is within reach";
    EXPECT_FALSE(walker->agent->hasPath());
}

TEST_F(JobTest, AMissingTargetCompletesAtOnce) {
    AICharacterBase* walker = Walker({0, 0, 0}, 2);
    Step();
    bool arrived = false;
    // A null target counts as reached: the callback runs on the next frame, so jobs waiting behind
    // this one are not held up.
    walker->AddJob(std::make_shared<MoveToObjectJob>(nullptr, 1.0f, [&] { arrived = true; }), 0, "");
    Step();
    EXPECT_TRUE(arrived);
}

TEST_F(JobTest, AStuckPointWalkRePlansOnlyNearItsStart) {
    struct Case {
        const char* name;
        float blockedAfter;  // units walked before the way is blocked
        bool replans;
    };
    for (const Case& c : {Case{"blocked at its start", 0, true}, Case{"blocked three units away", 3, false}}) {
        // A fresh capture for each case keeps the first walker's message from counting for the
        // second.
        engine::testing::LogCapture log;
        AICharacterBase* walker = Walker({0, 0, 0}, 4);
        walker->debug = true;
        Step();
        auto job = std::make_shared<MoveToPointJob>(Vector3(10, 0, 0), 1.0f);
        walker->AddJob(job, 0, "");
        // For the first case the condition x >= 0 already holds, so the walker is blocked before
        // it moves. For the second it walks about 0.2 units a frame until it is 3 units out.
        StepUntil([&] { return walker->transform()->position().x >= c.blockedAfter; });
        walker->agent->set_speed(0);  // the way is blocked from here on
        // Clearing the velocity along with the speed stops the walker on the spot, without any
        // drift that could look like progress. The 30 frames after it give 1.5 s in which to
        // notice.
        walker->agent->set_velocity(Vector3::zero);
        Step(30, 0.05f);
        EXPECT_EQ(log.Contains(engine::LogType::Log, "MoveToPointJob repathed while moving"), c.replans) << c.name;
        EXPECT_EQ(job->GetState(), JobState::ACTIVE) << c.name;
        // Removes this walker so that the next case starts with an empty origin.
        engine::Object::DestroyImmediate(walker->gameObject());
    }
}

TEST_F(JobTest, APointWalkArrivesWithinItsStopDistanceAndFacesItsLookTarget) {
    AICharacterBase* walker = Walker({0, 0, 0}, 4);
    Step();
    GameObject* look = GameObject::Create("Look");
    look->transform()->set_position({6, 0, -5});
    bool arrived = false;
    walker->AddJob(std::make_shared<MoveToPointJob>(Vector3(6, 0, 0), look->transform(), 1.0f, [&] { arrived = true; }),
                   0, "");
    StepUntil([&] { return arrived; });
    ASSERT_TRUE(arrived);
    EXPECT_LT(Vector3::Distance(walker->transform()->position(), {6, 0, 0}), 1.0f);
    const Vector3 forward = walker->transform()->forward();
    // The walk runs along +x while the look target lies towards -z, so this passes only if the job
    // turns the walker. Stopping up to 1 unit short tilts the direction a little; at 0.9 short, z
    // is about -0.98, within the 0.05 allowed.
    EXPECT_NEAR(forward.z, -1, 0.05f);
}

}  // namespace
