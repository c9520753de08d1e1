/*
 * Checks the behaviours of world objects by stepping the engine a fixed time per frame and
 * comparing transforms, active flags and component states with values worked out beforehand. Where
 * a component picks up its references or settings on waking, its object is kept inactive until it
 * is wired. Tests of random behaviours seed the generator, make the same draws themselves and seed
 * it again, so that the component repeats them. Ref handles turn false once their object is
 * destroyed, which is how removals are observed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "LogCapture.h"
#include "SteppedEngineFixture.h"
#include "VectorExpect.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/platform/Application.h"
#include "engine/render/AssetStore.h"
#include "engine/render/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/world/AutoResolutionRenderTexture.h"
#include "foundation/world/BuildProgressAnimator.h"
#include "foundation/world/EnvironmentWobble.h"
#include "foundation/world/GerstnerWaves.h"
#include "foundation/world/GpuFlushWorkaround.h"
#include "foundation/world/WorldObjectBehaviours.h"
#include "platform_client/startup/GameTimeTracker.h"

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using engine::LogType;
using engine::Object;
using engine::ParticleSystem;
using engine::Quaternion;
using engine::Random;
using engine::Ref;
using engine::RenderTexture;
using engine::Screen;
using engine::Time;
using engine::Transform;
using engine::Vector3;
using engine::testing::LogCapture;

constexpr float kWorldObjectBehavioursTolerance = 1e-4f;

// Adds nothing to its base; it gives the tests that build their own scene a common suite name.
class WorldBehavioursTest : public SteppedEngineFixture {};

// ---- BuildProgressAnimator -----------------------------------------------------------------

class BuildProgressTest : public SteppedEngineFixture {
protected:
    // Parts 0, 2 and 4 start shown, 1 and 3 hidden. With this mixed start, code that could only
    // switch parts on, or only off, would leave a wrong pattern.
    void SetUp() override {
        SteppedEngineFixture::SetUp();
        site = GameObject::Create("Site")->AddComponent<BuildProgressAnimator>();
        for (int i = 0; i < 5; ++i) {
            GameObject* part = GameObject::Create("Part" + std::to_string(i));
            part->SetActive(i % 2 == 0);
            site->addModels.push_back(part);
        }
        site->model = GameObject::Create("House")->transform();
    }
    // Reads each part's own flag in list order, so entry i of the result belongs to part i.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const auto& part : site->addModels) shown.push_back(part->activeSelf());
        return shown;
    }
    BuildProgressAnimator* site = nullptr;
};

TEST_F(BuildProgressTest, ModelListsFillAndEmptyWithTheProgress) {
    struct Case {
        BuildAnimationType type;
        float progress;
        std::vector<bool> shown;
    };
    // The cases share one site, so each starts from the pattern the last one left. ADD_MODELS
    // shows the first parts and rounds down: 0.5 × 5 = 2.5 shows 2. REMOVE_MODELS hides the first
    // parts and rounds the hidden number up; at 0.8 it hides 0.2 × 5 = 1. SCALE_MODEL has to stay
    // last: it leaves the parts as the case before set them, and the scale check after the loop
    // reads its 0.25.
    for (const Case& c : {
             Case{BuildAnimationType::ADD_MODELS, 0.5f, {true, true, false, false, false}},
             Case{BuildAnimationType::ADD_MODELS, 0.0f, {false, false, false, false, false}},
             Case{BuildAnimationType::ADD_MODELS, 1.0f, {true, true, true, true, true}},
             Case{BuildAnimationType::REMOVE_MODELS,
                  0.5f,
                  {false, false, false, true, true}},  // ceil(2.5) = 3
             Case{BuildAnimationType::REMOVE_MODELS, 0.8f, {false, true, true, true, true}},
             Case{BuildAnimationType::REMOVE_MODELS, 1.0f, {true, true, true, true, true}},
             Case{BuildAnimationType::SCALE_MODEL, 0.25f, {true, true, true, true, true}},
         }) {
        site->animationType = c.type;
        site->SetProgress(c.progress);
        EXPECT_EQ(Shown(), c.shown) << static_cast<int>(c.type) << " at " << c.progress;
    }
    EXPECT_EQ(site->model->localScale(), Vector3(0.25f, 0.25f, 0.25f));
}

TEST_F(BuildProgressTest, TheModelAppearsOnlyWhenComplete) {
    site->animationType = BuildAnimationType::APPEAR_WHEN_COMPLETE;
    // Going from 1 back to 0.99 shows that the model is hidden again when the progress falls, not
    // just that it is shown at the end.
    site->SetProgress(1);
    EXPECT_TRUE(site->model->gameObject()->activeSelf());
    site->SetProgress(0.99f);
    EXPECT_FALSE(site->model->gameObject()->activeSelf());
    // Replaces the House assigned by the fixture with the site's own transform.
    site->UseOwnTransformAsModel();
    EXPECT_EQ(site->model.get(), site->transform());
}

TEST_F(BuildProgressTest, BuildAnimationIsScrubbedThenTheFinishedOnePlays) {
    auto* controller = engine::AssetStore::New<AnimatorController>();
    auto& layer = controller->AddLayer("Base Layer");
    layer.AddState("Idle", {"idle", 1, true, {}});
    layer.AddState("Build", {"build", 2, false, {}});
    layer.AddState("Done", {"done", 1, true, {}});
    GameObject* go = GameObject::Create("Crane");
    // The component looks for its animator on waking, so the object must not wake before the
    // animator, its controller and the sequence names are in place.
    go->SetActive(false);
    auto* animator = go->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(controller);
    auto* crane = go->AddComponent<BuildProgressAnimator>();
    crane->animationType = BuildAnimationType::PLAY_ANIMATION;
    crane->animationBuildSequenceName = "Build";
    crane->animationFinishedSequenceName = "Done";
    go->SetActive(true);
    EXPECT_EQ(crane->animator.get(), animator);  // found when it woke

    // The progress is used as the normalized time of the build state, so 0.4 is 40 % of the
    // sequence. At speed 0 the three frames do not advance it, and SetProgress alone decides the
    // pose.
    crane->SetProgress(0.4f);
    Step(3, kFrame);  // speed 0: it stays where it was put
    EXPECT_EQ(animator->speed(), 0.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Build"));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, kWorldObjectBehavioursTolerance);

    // Completion switches to the finished state and gives the animator its speed back. The frame
    // that follows lets that state advance, hence a normalized time above zero.
    crane->SetProgress(1);
    Step(1, kFrame);
    EXPECT_EQ(animator->speed(), 1.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Done"));
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);

    // Without an animator only the models react.
    site->animationType = BuildAnimationType::PLAY_ANIMATION;
    // The site has no animator, and this call has to cope with that. The later 0.2 × 5 = 1 part
    // shown proves that the site still reacts.
    site->SetProgress(1);
    site->animationType = BuildAnimationType::ADD_MODELS;
    site->SetProgress(0.2f);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false, false}));
}

// ---- TimedParticleStop, StraightMover ------------------------------------------------------

TEST_F(WorldBehavioursTest, ParticlesStopAfterTheirTimeAndReArmOnEnable) {
    GameObject* spark = GameObject::Create("Spark");
    spark->SetActive(false);
    auto* particles = spark->AddComponent<ParticleSystem>();
    GameObject* trail = GameObject::Create("Trail");
    trail->transform()->SetParent(spark->transform());
    auto* childParticles = trail->AddComponent<ParticleSystem>();
    auto* mover = spark->AddComponent<StraightMover>();
    auto* stop = spark->AddComponent<TimedParticleStop>();
    spark->SetActive(true);
    EXPECT_EQ(stop->remainingTime, 2.5f);
    // A frame is 0.25 s, which a float holds exactly, so nine frames leave 0.25 s of the 2.5 and
    // the tenth uses it up. Checking both sides pins the stop to that one frame, for the child's
    // particles and the mover as well.
    Step(9, kFrame);  // 2.25 s
    EXPECT_TRUE(particles->isEmitting());
    EXPECT_TRUE(mover->enabled());
    Step(1, kFrame);  // 2.5 s
    EXPECT_FALSE(particles->isEmitting());
    EXPECT_FALSE(childParticles->isEmitting());
    EXPECT_FALSE(mover->enabled());

    // Enabling again refills the remaining time. The test itself restarts the particles and the
    // mover that the first stop had switched off, and the second run of ten frames shows that the
    // timer counts down in full once more.
    spark->SetActive(false);
    spark->SetActive(true);
    particles->Play();
    mover->set_enabled(true);
    EXPECT_EQ(stop->remainingTime, 2.5f);
    Step(9, kFrame);
    EXPECT_TRUE(particles->isEmitting());
    Step(1, kFrame);
    EXPECT_FALSE(particles->isEmitting());

    // On an object without particles it still halts the mover.
    GameObject* bare = GameObject::Create("Bare");
    bare->SetActive(false);
    auto* bareMover = bare->AddComponent<StraightMover>();
    // The remaining time is taken from effectDuration on enable, so the duration is set while the
    // object is inactive. Half a second is two frames.
    bare->AddComponent<TimedParticleStop>()->effectDuration = 0.5f;
    bare->SetActive(true);
    Step(2, kFrame);
    EXPECT_FALSE(bareMover->enabled());
}

TEST_F(WorldBehavioursTest, StraightMoverTravelsAlongItsOwnAxisFromARandomStart) {
    Random::InitState(42);
    // The test makes the three draws itself and then seeds again, so the mover meets the same
    // numbers in the same order. Another draw between the second seeding and the mover's start
    // would shift them.
    std::array<float, 3> draws{};
    for (float& d : draws) d = Random::Range(0.0f, 360.0f);
    Random::InitState(42);
    GameObject* rock = GameObject::Create("Rock");
    auto* mover = rock->AddComponent<StraightMover>();
    mover->rotation = {0, 1, 0};  // only the heading is random
    mover->speed = 4;
    Step(1, kFrame);  // starts and moves one frame
    // The y angle is the second draw, so a number is drawn for x even though its 0 in `rotation`
    // discards it.
    EXPECT_VEC3_NEAR(mover->swp, Vector3(0, draws[1], 0), kWorldObjectBehavioursTolerance);
    const Vector3 heading = Quaternion::Euler(0, draws[1], 0) * Vector3::forward;
    // 4 units a second for 0.25 s is 1 unit along the heading; three more frames bring the total
    // to 4.
    EXPECT_VEC3_NEAR(rock->transform()->position(), heading * (4 * kFrame), kWorldObjectBehavioursTolerance);
    Step(3, kFrame);
    EXPECT_VEC3_NEAR(rock->transform()->position(), heading * 4.0f, kWorldObjectBehavioursTolerance);
    // Frames still run at time scale 0 but must add no distance, so the movement has to follow
    // scaled time. The scale is static state and is set back before the test ends.
    Time::set_timeScale(0);
    Step(2, kFrame);
    EXPECT_VEC3_NEAR(rock->transform()->position(), heading * 4.0f, kWorldObjectBehavioursTolerance);
    Time::set_timeScale(1);
}

// ---- RandomRotation, DestroyWhenChildless, SwayMotion, GameTimeStarter -----------------------

TEST_F(WorldBehavioursTest, RandomRotationDrawsEachAxisWithinItsRange) {
    // The draws must come in the component's order, x, y, z, because each range is applied to the
    // next number of the sequence. The three ranges do not overlap, so swapped axes would show.
    Random::InitState(9);
    const float x = Random::Range(10.0f, 20.0f);
    const float y = Random::Range(30.0f, 60.0f);
    const float z = Random::Range(-5.0f, 5.0f);
    Random::InitState(9);
    GameObject* tree = GameObject::Create("Tree");
    auto* random = tree->AddComponent<RandomRotation>();
    random->min = {10, 30, -5};
    random->max = {20, 60, 5};
    Step(1, kFrame);
    EXPECT_EQ(tree->transform()->rotation(), Quaternion::Euler(x, y, z));
}

TEST_F(WorldBehavioursTest, AContainerGoesWithItsLastChild) {
    GameObject* box = GameObject::Create("Box");
    GameObject* coin = GameObject::Create("Coin");
    coin->transform()->SetParent(box->transform());
    box->AddComponent<DestroyWhenChildless>();
    // This handle does not keep the box alive and can still be tested once the box is gone, which
    // a raw pointer could not.
    Ref<GameObject> boxRef = box;
    Step(3, kFrame);
    EXPECT_TRUE(boxRef);
    // The three frames before this show that the box stays while it has a child. Now two frames
    // are allowed for the coin to go and the box to follow.
    Object::Destroy(coin);
    Step(2, kFrame);
    EXPECT_FALSE(boxRef);
}

TEST_F(WorldBehavioursTest, SwayCirclesAroundTheStartOrEnablePosition) {
    GameObject* buoy = GameObject::Create("Buoy");
    buoy->transform()->set_position({1, 2, 3});
    auto* sway = buoy->AddComponent<SwayMotion>();
    sway->swayAmount = 0.5f;
    sway->swaySpeed = 2;
    // The phase is elapsed time × speed: 0.75 × 2 = 1.5. x uses the phase, y twice the phase and z
    // half of it, which gives the sines of 1.5, 3.0 and 0.75, each scaled by the amount of 0.5 and
    // added to the start position.
    Step(3, kFrame);  // elapsed 0.75 s, phase 1.5
    EXPECT_VEC3_NEAR(buoy->transform()->position(),
                     Vector3(1, 2, 3) + Vector3(std::sin(1.5f), std::sin(3.0f), std::sin(0.75f)) * 0.5f, kWorldObjectBehavioursTolerance);
    // The base is read right after enabling, without a frame, so the enable call itself has to
    // take it. With the old base the buoy would jump back to sway around (1, 2, 3).
    sway->set_enabled(false);
    buoy->transform()->set_position({10, 0, 0});
    sway->set_enabled(true);
    EXPECT_VEC3_NEAR(sway->basePosition, Vector3(10, 0, 0), kWorldObjectBehavioursTolerance);
}

TEST_F(WorldBehavioursTest, GameTimeStarterStartsThePlatformWhenItsSceneStarts) {
    GameObject::Create("Starter")->AddComponent<GameTimeStarter>();
    // Adding the component alone must not start the platform; the first frame does. The flag is
    // static, so it has to be false when this test begins.
    EXPECT_FALSE(KorrinSDK::GameTimeTracker::platformInitialized);
    Step(1, kFrame);
    EXPECT_TRUE(KorrinSDK::GameTimeTracker::platformInitialized);
}

// ---- GerstnerWaves -------------------------------------------------------------------------

TEST_F(WorldBehavioursTest, GerstnerWavesTravelAlongTheirDirection) {
    // A wavelength of 8 gives k = 2π / 8 ≈ 0.785 and so an amplitude of 0.5 / 0.785 ≈ 0.64.
    const float steepness = 0.5f, wavelength = 8, speed = 3;
    // Direction 0.5 is the +x axis: the horizontal offset stays on x, of amplitude steepness / k.
    const float k = 2 * engine::Mathf::PI / wavelength;
    const Vector3 p{1, 7, 2};
    const float t0 = Time::time();
    const Vector3 w = GerstnerWaves::Wave(p, steepness, wavelength, speed, 0.5f);
    EXPECT_NEAR(w.z, 0, kWorldObjectBehavioursTolerance);
    // The horizontal and vertical offsets lie on a circle whose radius is the amplitude, so the
    // sum of their squares can be checked without knowing the phase at the current time.
    EXPECT_NEAR(w.x * w.x + w.y * w.y, (steepness / k) * (steepness / k), kWorldObjectBehavioursTolerance);
    // A second later the same shape has moved `speed` units along +x; the point's y is not used.
    Step(4, kFrame);
    // The shifted point below, x = 1 + 3 = 4, matches the old one only if exactly a second has
    // passed, so the test stops here when the four frames do not add up to that.
    ASSERT_NEAR(Time::time() - t0, 1.0f, 1e-6f);
    EXPECT_VEC3_NEAR(GerstnerWaves::Wave({1 + speed, -50, 2}, steepness, wavelength, speed, 0.5f), w, kWorldObjectBehavioursTolerance);
    // Direction 0.75 is +z.
    const Vector3 wz = GerstnerWaves::Wave(p, steepness, wavelength, speed, 0.75f);
    EXPECT_NEAR(wz.x, 0, kWorldObjectBehavioursTolerance);

    // Five directions are passed, but the expected sum takes the first four: a longer list is
    // accepted and the rest ignored. Three are too few and give a zero vector and a logged error,
    // not a partial sum.
    const float directions[] = {0.1f, 0.4f, 0.6f, 0.9f, 0.3f};
    Vector3 sum;
    for (int i = 0; i < 4; ++i) sum += GerstnerWaves::Wave(p, steepness, wavelength, speed, directions[i]);
    EXPECT_VEC3_NEAR(GerstnerWaves::SumWaves(directions, p, steepness, wavelength, speed), sum, kWorldObjectBehavioursTolerance);
    LogCapture log;
    EXPECT_EQ(GerstnerWaves::SumWaves(std::span(directions, 3), p, steepness, wavelength, speed),
              Vector3::zero);
    EXPECT_TRUE(log.Contains(LogType::Error, "needs four directions"));
}

// ---- AutoResolutionRenderTexture -----------------------------------------------------------

TEST_F(WorldBehavioursTest, ScreenSizedTextureFollowsTheScreen) {
    // Set before the component starts, because the texture takes its size from the screen.
    Screen::SetResolution(1080, 1920);
    GameObject* go = GameObject::Create("Mirror");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->set_enabled(false);  // only its target matters here
    auto* auto_ = go->AddComponent<AutoResolutionRenderTexture>();
    auto_->cameraTarget = cam;
    // These handles do not keep the textures alive, so a texture released later reads as false
    // here.
    std::vector<Ref<RenderTexture>> announced;
    std::vector<bool> oldStillThere;
    // Notes the new texture and whether currentTexture, if it is set, can still be read while the
    // listeners run. The last check on this list requires that for each announcement.
    auto_->OnResolutionChanged.Subscribe([&](RenderTexture* texture) {
        announced.push_back(texture);
        oldStillThere.push_back(!auto_->currentTexture || auto_->currentTexture->width() > 0);
    });
    Step(1, kFrame);  // start, then the first frame's check (from 0 × 0) makes it once more
    // An ASSERT, because the lines below index and dereference these entries.
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_FALSE(announced[0]);  // released when replaced
    ASSERT_TRUE(announced[1]);
    EXPECT_EQ(announced[1]->name(), "RT_AutoResoltion_1080_1920");
    EXPECT_EQ(announced[1]->width(), 1080);
    EXPECT_EQ(announced[1]->height(), 1920);
    EXPECT_EQ(announced[1]->depth(), 16);
    EXPECT_EQ(announced[1]->format(), engine::RenderTextureFormat::ARGB32);
    EXPECT_EQ(cam->targetTexture(), announced[1].get());
    EXPECT_EQ(auto_->lastScreenSize, engine::Vector2Int(1080, 1920));

    // With the screen unchanged, two more frames announce nothing. Swapping the sides then brings
    // exactly one new texture; the one before it is released and the camera draws into the new
    // one.
    Step(2, kFrame);
    EXPECT_EQ(announced.size(), 2u);
    Screen::SetResolution(1920, 1080);
    Step(1, kFrame);
    ASSERT_EQ(announced.size(), 3u);
    EXPECT_EQ(announced[2]->name(), "RT_AutoResoltion_1920_1080");
    EXPECT_FALSE(announced[1]);
    EXPECT_EQ(cam->targetTexture(), announced[2].get());
    EXPECT_THAT(oldStillThere, ::testing::Each(true));

    // The texture must not outlive the component that made it, so destroying the object releases
    // the last one too.
    Object::Destroy(go);
    Step(1, kFrame);
    EXPECT_FALSE(announced[2]);
}

// ---- EnvironmentWobble ---------------------------------------------------------------------

class EnvironmentWobbleTest : public SteppedEngineFixture {
protected:
    // With a scale of 2 and a turn of 45 degrees, the tests can tell a return to the starting
    // values from a plain reset to scale 1 and no rotation.
    void SetUp() override {
        SteppedEngineFixture::SetUp();
        bush = GameObject::Create("Bush");
        bush->transform()->set_localScale({2, 2, 2});
        bush->transform()->set_rotation(Quaternion::Euler(0, 45, 0));
        auto* trigger = bush->AddComponent<engine::BoxCollider>();
        trigger->set_isTrigger(true);
        wobble = bush->AddComponent<EnvironmentWobble>();
    }
    // A body that enters the bush from its left side (-x), named as given.
    GameObject* Visitor(const std::string& name) {
        GameObject* visitor = GameObject::Create(name);
        visitor->transform()->set_position({-10, 0, 0});
        visitor->AddComponent<engine::SphereCollider>()->set_radius(0.5f);
        visitor->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
        // Stepping while the visitor is still far outside makes the following move to x = -1 count
        // as an entry. The caller has to step once more before the contact is seen.
        Step(1, kDt);
        visitor->transform()->set_position({-1, 0, 0});
        return visitor;
    }
    static constexpr float kDt = 0.05f;
    GameObject* bush = nullptr;
    EnvironmentWobble* wobble = nullptr;
};

TEST_F(EnvironmentWobbleTest, TheEnvironmentColliderTiltsSquashesAndReleases) {
    Visitor("EnviromentCollider");
    Step(1, kDt);  // the contact starts the sequence
    // Away from the visitor: D = +x, so the tilt is -30 degrees about z, as a world rotation.
    const Quaternion tilt = Quaternion::Euler(0, 0, -30);
    // Two steps after the contact, 0.1 s, the tilt is half way through its 0.2 s, so the test asks
    // only for some rotation and some shrinking. Six steps after it the pose is complete, with the
    // scale at 2 × 0.8 = 1.6.
    Step(2, kDt);
    EXPECT_GT(Quaternion::Angle(bush->transform()->rotation(), Quaternion::Euler(0, 45, 0)), 1.0f);
    EXPECT_LT(bush->transform()->localScale().x, 2.0f);
    Step(4, kDt);  // past 0.2 s: exactly the tilt and squash, held
    EXPECT_EQ(bush->transform()->rotation(), tilt);
    EXPECT_VEC3_NEAR(bush->transform()->localScale(), Vector3(1.6f, 1.6f, 1.6f), kWorldObjectBehavioursTolerance);
    // This is 12 steps or 0.6 s after the contact, still within the hold. The next 12 steps bring
    // it to 1.2 s, when the bush is back at its own rotation and scale.
    Step(6, kDt);
    EXPECT_EQ(bush->transform()->rotation(), tilt);
    Step(12, kDt);  // the hold is over and the restore has run its 0.2 s
    EXPECT_EQ(bush->transform()->rotation(), Quaternion::Euler(0, 45, 0));
    EXPECT_VEC3_NEAR(bush->transform()->localScale(), Vector3(2, 2, 2), kWorldObjectBehavioursTolerance);
}

TEST_F(EnvironmentWobbleTest, OnlyTheExactColliderNameCounts) {
    // The name that counts is "EnviromentCollider", without the second n of this one, so visitors
    // have to carry that exact spelling. Six steps are 0.3 s, long enough for a full tilt to show
    // if the name were accepted.
    Visitor("EnvironmentCollider");
    Step(6, kDt);
    EXPECT_EQ(bush->transform()->rotation(), Quaternion::Euler(0, 45, 0));
    EXPECT_VEC3_NEAR(bush->transform()->localScale(), Vector3(2, 2, 2), kWorldObjectBehavioursTolerance);
}

// ---- GpuFlushWorkaround --------------------------------------------------------------------

TEST(GpuFlushWorkaround, OnlyTheTwoGpusNeedTheFlush) {
    // The model number may stand anywhere in the device name, but upper and lower case matter and
    // a neighbouring number such as GE8300 does not match.
    EXPECT_TRUE(GpuFlushWorkaround::IsAffectedDevice("PowerVR Rogue GE8320"));
    EXPECT_TRUE(GpuFlushWorkaround::IsAffectedDevice("GE8322"));
    EXPECT_TRUE(GpuFlushWorkaround::IsAffectedDevice("xxGE8320yy"));
    EXPECT_FALSE(GpuFlushWorkaround::IsAffectedDevice("PowerVR Rogue ge8320"));
    EXPECT_FALSE(GpuFlushWorkaround::IsAffectedDevice("GE8300"));
    EXPECT_FALSE(GpuFlushWorkaround::IsAffectedDevice("Software Rasterizer"));
}

// Starts the flushing routine whatever the device.
class AlwaysFlush : public GpuFlushWorkaround {
public:
    // Replacing Start also leaves out the self-removal that the plain component shows in the test
    // below.
    void Start() override { StartCoroutine(CallGLFlushAtEndOfFrames()); }
};
ENGINE_REGISTER(AlwaysFlush, "Tests.AlwaysFlush", GpuFlushWorkaround) {}

TEST_F(WorldBehavioursTest, GpuFlushRunsAfterEveryFrameOrRemovesItself) {
    GameObject* host = GameObject::Create("Device");
    Ref<GpuFlushWorkaround> workaround = host->AddComponent<GpuFlushWorkaround>();
    auto* flusher = host->AddComponent<AlwaysFlush>();
    // One frame settles both components: the plain one has removed itself, so its handle is false,
    // and the other has flushed once. Five more frames bring the count to 6, one flush per frame
    // with the first included.
    Step(1, kFrame);
    EXPECT_FALSE(workaround) << "this engine's device is not one of the two";
    EXPECT_EQ(flusher->flushCount, 1);
    Step(5, kFrame);
    EXPECT_EQ(flusher->flushCount, 6);
}

}  // namespace
