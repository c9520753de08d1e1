/*
 * Drives the fade and the white flash from a call, through an animation and its end event, to a
 * scene load or to none. The fixture puts both transitions into the hub scene and counts two
 * static events: a transition started, and a flash finished without a scene. A frame lasts 0.125 s
 * here, so frame counts place a check just before or after a clip end or a delay. A second request
 * is treated differently by the two: the fade takes the newer target, the white one keeps the
 * first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "world/islands/IslandSceneManager.h"
#include "world/transitions/FadeTransition.h"
#include "world/transitions/UIWhiteTransition.h"

namespace {

constexpr float kClip = 0.5f;  // four frames
constexpr int kTransitionsHub = 1, kTransitionsSandLand = 2, kBattle = 6;

// One controller serves both transitions: the fade runs FadeOut, the flash runs WhiteTransition
// and comes to rest in IdleTransition. The event of both clips lies at kClip, their very end, and
// is bound to its handler by name, so a renamed handler has to be renamed here too.
engine::AnimatorController* TransitionController() {
    auto* controller = engine::ScriptableObject::CreateInstance<engine::AnimatorController>();
    engine::AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    layer.defaultState = "Idle";
    layer.AddState("Idle", engine::AnimationClip{"idle", 1, true, {}});
    layer.AddState("IdleTransition", engine::AnimationClip{"idle", 1, true, {}});
    layer.AddState("FadeOut", engine::AnimationClip{"fade", kClip, false, {{kClip, "OnTransitionFinished", {}}}});
    layer.AddState("WhiteTransition",
                   engine::AnimationClip{"white", kClip, false, {{kClip, "OnFadeOutTransitionEnd", {}}}});
    return controller;
}

class TransitionsTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // A function that builds the hub's objects. It must be in place before Open below, as the
        // tests reach both transitions through their static instances.
        contents[kTransitionsHub] = [] {
            engine::GameObject* fade = engine::GameObject::Create("Fade");
            fade->AddComponent<engine::Animator>()->set_runtimeAnimatorController(TransitionController());
            fade->AddComponent<FadeTransition>();
            engine::GameObject* white = engine::GameObject::Create("White");
            auto* animator = white->AddComponent<engine::Animator>();
            animator->set_runtimeAnimatorController(TransitionController());
            white->AddComponent<UIWhiteTransition>()->transitionAnimator = animator;
        };
        Open(kTransitionsHub);
        Frames(1);
        TransitionBase::onTransitionStarted.Subscribe([this] { ++started; });
        UIWhiteTransition::onNonSceneTransitionFinished.Subscribe([this] { ++nonSceneFinished; });
    }
    static bool WhiteIn(const char* state) {
        return UIWhiteTransition::instance->transitionAnimator->GetCurrentAnimatorStateInfo(0).IsName(state);
    }

    int started = 0;
    int nonSceneFinished = 0;
};

TEST_F(TransitionsTest, AFadeLoadsTheIslandThroughTheManagerAtTheEndOfItsAnimation) {
    std::vector<IslandScene> announced;
    IslandSceneManager::instance()->onPreLoadScene.Subscribe([&](IslandScene i) { announced.push_back(i); });
    FadeTransition::instance->FadeOut(IslandScene::BlueLand);
    EXPECT_EQ(started, 1) << "announced before the animation runs";
    Frames(1);
    EXPECT_TRUE(FadeTransition::instance->animator->GetCurrentAnimatorStateInfo(0).IsName("FadeOut"));
    FadeTransition::instance->FadeOut(IslandScene::SandLand);  // a later fade replaces the target
    EXPECT_EQ(started, 2);
    // Three frames since the first call: 0.375 s of the 0.5 s clip.
    Frames(2);
    EXPECT_EQ(ActiveIndex(), kTransitionsHub) << "the animation has not ended";
    Frames(2);
    EXPECT_EQ(ActiveIndex(), kTransitionsSandLand);
    EXPECT_EQ(announced, std::vector<IslandScene>{IslandScene::SandLand}) << "one load only";
}

TEST_F(TransitionsTest, AFadeToNoIslandLoadsNothingAndAnotherFadeStillWorks) {
    FadeTransition::instance->FadeOut(IslandScene::NONE);
    // Six frames are 0.75 s, past the end of the 0.5 s clip, so its end event has come and gone
    // without a load.
    Frames(6);
    EXPECT_EQ(ActiveIndex(), kTransitionsHub);
    FadeTransition::instance->FadeOut(IslandScene::SandLand);
    Frames(6);
    EXPECT_EQ(ActiveIndex(), kTransitionsSandLand);
}

TEST_F(TransitionsTest, TheWhiteTransitionLoadsItsSceneOneSecondAfterTheFlashAndOnlyOnce) {
    int loads = 0;
    const auto counting =
        engine::SceneManager::sceneLoaded.Subscribe([&](engine::Scene*, engine::LoadSceneMode) { ++loads; });
    UIWhiteTransition::instance->TransitionToBattle();
    UIWhiteTransition::instance->TransitionToIsland(IslandScene::SandLand);
    EXPECT_EQ(started, 1) << "one transition per scene";
    EXPECT_EQ(UIWhiteTransition::instance->buildIndexToLoad, kBattle);
    Frames(4);  // the flash ends here
    Frames(7);  // 0.875 s later
    EXPECT_EQ(ActiveIndex(), kTransitionsHub);
    UIWhiteTransition::instance->OnFadeOutTransitionEnd();  // a repeated end event schedules nothing more
    Frames(2);
    EXPECT_EQ(ActiveIndex(), kBattle);
    // A second load scheduled by the repeated event would be due 1 s after it; 2 + 12 frames are
    // 1.75 s, long enough to see it counted.
    Frames(12);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(nonSceneFinished, 0);
    // The handler holds a reference to the local loads, and sceneLoaded outlives this test.
    engine::SceneManager::sceneLoaded.Unsubscribe(counting);
}

TEST_F(TransitionsTest, AFlashAloneOrAWhiteTransitionWithoutSceneEndsIdle) {
    UIWhiteTransition::instance->PlayFlash();
    EXPECT_EQ(started, 0) << "the flash alone announces nothing";
    Frames(1);
    EXPECT_TRUE(WhiteIn("WhiteTransition"));
    Frames(4);
    EXPECT_EQ(nonSceneFinished, 1);
    EXPECT_TRUE(WhiteIn("IdleTransition"));

    // NONE still announces a start, unlike PlayFlash, but ends the same way: a finished event and
    // no scene.
    UIWhiteTransition::instance->TransitionToIsland(IslandScene::NONE);
    EXPECT_EQ(started, 1);
    Frames(5);
    EXPECT_EQ(nonSceneFinished, 2);
    // 1.5 s is more than the 1 s wait before a load, so nothing was scheduled.
    Frames(12);
    EXPECT_EQ(ActiveIndex(), kTransitionsHub);
}

}  // namespace
