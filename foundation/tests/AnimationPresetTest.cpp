/*
 * Steps an AnimationPresetPlayer frame by frame and checks which callbacks ran, in what order, and
 * whether the prop and the animator's speed follow the play. SetUp builds the character; the tests
 * act through the player and read the shared list of calls, so entries stand in the order the
 * callbacks ran. Step counts rest on a frame of 0.25 s, which makes three frames 0.75 s. The last
 * test leaves the character alone and covers AnimatorReferenceHelper.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "SteppedEngineFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/storage/Resources.h"
#include "foundation/animation/AnimationPreset.h"
#include "foundation/animation/AnimationPresetPlayer.h"
#include "foundation/animation/AnimatorReferenceHelper.h"

namespace {

using engine::AnimationClip;
using engine::GameObject;
using engine::HumanBodyBones;
using engine::Vector3;
using ::testing::ElementsAre;

// A character whose animator has a two-second "Chop" (no events) and a one-second "Swing" whose
// hit event is at its middle; the preset names them "chop" (with an axe in the right hand) and
// "swing".
class AnimationPresetTest : public SteppedEngineFixture {
protected:
    void SetUp() override {
        SteppedEngineFixture::SetUp();
        auto* controller = engine::ScriptableObject::CreateInstance<engine::AnimatorController>();
        auto& layer = controller->AddLayer("Base Layer");
        layer.AddState("Idle", AnimationClip{"idle", 1, true, {}});
        layer.AddState("Chop", AnimationClip{"chop", 2, false, {}});
        layer.AddState("Swing", AnimationClip{"swing", 1, false, {{0.5f, "OnAnimationHit", {}}}});

        axe = GameObject::Create("Axe");
        axe->transform()->set_localPosition({0, 0.25f, 0});
        asset = engine::ScriptableObject::CreateInstance<AnimationPreset>();
        asset->animations.push_back({"chop", "Chop", 2, {{HumanBodyBones::RightHand, axe, nullptr}}, -1});
        asset->animations.push_back({"swing", "Swing", 1, {}, -1});

        GameObject* character = GameObject::Create("Ranger");
        // The character stays inactive until the animator, controller and preset are assigned, so
        // its components first become active with their references in place.
        character->SetActive(false);
        hand = GameObject::Create("RightHand");
        hand->transform()->SetParent(character->transform());
        hand->transform()->set_localPosition({1, 1, 0});
        animator = character->AddComponent<engine::Animator>();
        animator->set_runtimeAnimatorController(controller);
        player = character->AddComponent<AnimationPresetPlayer>();
        player->animator = animator;
        player->preset = asset;
        character->SetActive(true);
        // Goes through the player's preset and not the asset: the player holds a copy of its own
        // by now, and attaching to the asset would write instances into the authored data.
        for (AnimationPreset::AnimationData& entry : player->preset->animations)
            entry.AttachEquipItems(animator);
        // Subscribed once per test. The event drops its subscribers after it was raised, so a test
        // sees this entry at most once, however many plays end.
        player->onAnimationEventFinished.Subscribe([this] { calls.push_back("finished event"); });
    }

    AnimationPresetPlayer::Action Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
    // The instance made from the axe, not the axe itself. Needs the attach loop of SetUp to have
    // run, as the hand has no other child.
    GameObject* Prop() const { return hand->transform()->GetChild(0)->gameObject(); }

    GameObject* axe = nullptr;
    GameObject* hand = nullptr;
    AnimationPreset* asset = nullptr;
    engine::Animator* animator = nullptr;
    AnimationPresetPlayer* player = nullptr;
    std::vector<std::string> calls;
};

TEST_F(AnimationPresetTest, PropsAreInstancedUnderTheirBoneOfAPrivateCopy) {
    EXPECT_NE(player->preset.get(), asset);
    EXPECT_FALSE(asset->animations[0].equipItems[0].item) << "the authored preset holds no instance";
    ASSERT_EQ(hand->transform()->childCount(), 1);
    EXPECT_FALSE(Prop()->activeSelf());
    EXPECT_EQ(Prop()->transform()->localPosition(), Vector3(0, 0.25f, 0));
}

// Two seconds of clip at speed 2 last 1 s, which is four frames: nothing is reported after three,
// all of it after five. The chop clip has no event, so its hit comes from the end of the play,
// ahead of the finished callback.
TEST_F(AnimationPresetTest, APlayEndsAfterClipLengthOverSpeedOfRealTime) {
    player->Play("chop", 2, false, Note("finished"), Note("hit"));
    EXPECT_TRUE(Prop()->activeSelf());
    EXPECT_FLOAT_EQ(animator->speed(), 2);
    Step(1, kFrame);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Chop"));
    Step(2, kFrame);
    EXPECT_TRUE(calls.empty()) << "0.75 s in";
    Step(2, kFrame);
    EXPECT_THAT(calls, ElementsAre("hit", "finished", "finished event"));
    EXPECT_FALSE(Prop()->activeSelf());
    EXPECT_FLOAT_EQ(animator->speed(), 1);
    EXPECT_FALSE(player->IsPlaying(""));
    EXPECT_EQ(player->CurrentAnimation, nullptr);

    calls.clear();
    // Five frames are 1.25 s, enough for the one-second swing to end, so the empty list is not a
    // matter of stopping too early.
    player->Play("swing", 1, false, nullptr, nullptr);
    Step(5, kFrame);
    EXPECT_THAT(calls, ElementsAre()) << "the finished event was one-shot";
}

TEST_F(AnimationPresetTest, AnUnforcedPlayWaitsItsTurnAndAForcedOneFinishesTheRunningPlayFirst) {
    player->Play("chop", 1, false, Note("chop finished"), Note("chop hit"));
    // Refused while the chop runs: neither of its callbacks shows up in the list, not even after
    // the later steps.
    player->Play("swing", 1, false, Note("ignored finished"), Note("ignored hit"));
    EXPECT_TRUE(player->IsPlaying("chop"));
    // Takes the place of the running chop without a force argument. The chop's hit and finished
    // callbacks run inside this call, before any step, so a caller must expect foreign callbacks
    // here.
    player->PlayDefault("swing", Note("swing finished"), nullptr);
    EXPECT_THAT(calls, ElementsAre("chop hit", "chop finished", "finished event"));
    EXPECT_TRUE(player->IsPlaying("swing"));
    EXPECT_FALSE(player->IsPlaying("chop"));
    EXPECT_TRUE(player->IsPlaying(""));
    Step(12, kFrame);
    EXPECT_THAT(calls, ElementsAre("chop hit", "chop finished", "finished event", "swing finished"));
}

// The swing raises its hit at 0.5 s through the clip's event and again when the play ends. The
// callback is used up by the first, while subscribers of the relay event hear both and must cope
// with two.
TEST_F(AnimationPresetTest, APlaysHitCallbackRunsOnceThoughTheClipsEventAndTheEndBothRaiseTheHit) {
    int hits = 0;
    player->onAnimationEventHit.Subscribe([&] { ++hits; });
    player->Play("swing", 1, true, nullptr, Note("hit"));
    Step(8, kFrame);
    EXPECT_THAT(calls, ElementsAre("hit", "finished event"));
    EXPECT_EQ(hits, 2) << "the relay event still reports both";
    player->OnAnimationFinished();
    player->OnAnimationHit();
    EXPECT_THAT(calls, ElementsAre("hit", "finished event")) << "events after the play hit nothing";
}

// The finished callback runs before the finished event, so the second play already exists when the
// first one's event goes out. Clearing the stored callback after calling it would wipe the second
// play's; it has to be let go beforehand.
TEST_F(AnimationPresetTest, AFinishedCallbackThatStartsTheNextPlayKeepsThatPlaysCallback) {
    player->Play(
        "swing", 1, false, [this] { player->Play("swing", 1, false, Note("second finished"), nullptr); },
        nullptr);
    Step(12, kFrame);
    EXPECT_THAT(calls, ElementsAre("finished event", "second finished"));
}

TEST_F(AnimationPresetTest, SetTimeHoldsThePoseWithThePropsShown) {
    player->SetTime("chop", 0.5f);
    Step(2, kFrame);
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(state.IsName("Chop"));
    // The time given is a fraction of the clip, not seconds: 0.5 is 1 s into the two-second chop.
    // Speed 0 keeps it there over both frames.
    EXPECT_FLOAT_EQ(state.normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(animator->speed(), 0);
    EXPECT_TRUE(Prop()->activeSelf());
    // An empty type asks whether a play is running, which a held pose is not; the type's own name
    // still matches.
    EXPECT_FALSE(player->IsPlaying(""));
    EXPECT_TRUE(player->IsPlaying("chop"));
    player->Stop();
    EXPECT_FALSE(Prop()->activeSelf());
    EXPECT_FLOAT_EQ(animator->speed(), 1);
}

TEST_F(AnimationPresetTest, ATypeThePresetLacksFinishesAtOnceAndLeavesThePlayerUsable) {
    engine::testing::LogCapture log;
    player->Play("dance", 1, false, Note("finished"), Note("hit"));
    player->SetTime("dance", 0.5f);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "no animation of type \"dance\""), 2u);
    EXPECT_FALSE(player->IsPlaying(""));
    Step(1, kFrame);
    // Both callbacks still run, so a caller waiting for the end is not stuck, but the finished
    // event is not raised.
    EXPECT_THAT(calls, ElementsAre("hit", "finished"));
    player->Play("swing", 1, false, nullptr, nullptr);
    EXPECT_TRUE(player->IsPlaying("swing"));
}

TEST_F(AnimationPresetTest, ReferenceHelperActsOnItsOwnObjectUnlessToldOtherwise) {
    GameObject* door = GameObject::Create("Door");
    auto* helper = door->AddComponent<AnimatorReferenceHelper>();
    EXPECT_EQ(helper->referenceObject.get(), door);
    GameObject* lamp = GameObject::Create("Lamp");
    helper->referenceObject = lamp;
    door->SendMessage("Deactivate");
    EXPECT_FALSE(lamp->activeSelf());
    door->SendMessage("Activate");
    EXPECT_TRUE(lamp->activeSelf());
    // The Ref turns false once the object is destroyed; the raw pointer could not show that. The
    // check follows a step, which gives the destruction a frame to take effect.
    const engine::Ref<GameObject> lampRef = lamp;
    helper->DestroyObject();
    Step(1, kFrame);
    EXPECT_FALSE(lampRef);
    EXPECT_TRUE(door->activeSelf());
}

}  // namespace
