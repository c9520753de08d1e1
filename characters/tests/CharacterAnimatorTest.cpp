/*
 * Drives a character's animation component frame by frame and reads the animator's current state
 * to see how a play ends. Play falls back to the "Movement" state by itself, while PlayAction
 * keeps its last pose until ReturnToMovement or EndAction is called. The later tests follow an
 * action into the local player's item holder and a hit message into its two handlers. State
 * changes are read after a further step, because the animator advances with the engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "characters/holder/CharacterItemHolder.h"

namespace {

using engine::GameObject;

class CharacterAnimatorTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        character = Spawn<CharacterBase>("Hero", {}, [](CharacterBase* c) { c->useCurrencyInventoryModule = false; });
        Step();
        animation = character->animation.get();
        animator = animation->animator.get();
    }
    // Layer 0 is the "Base Layer" that the base fixture adds, and it holds the three states these
    // tests name.
    bool In(const char* state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }

    CharacterBase* character = nullptr;
    CharacterAnimator* animation = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(CharacterAnimatorTest, AnOrdinaryPlayReturnsToLocomotionButAnActionHoldsItsPose) {
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(In("Movement"));

    int finished = 0;
    animation->Play("Death", 1, true, [&] { ++finished; }, nullptr);
    // One frame is enough to enter the state. After four more, five in all, the play is over, its
    // callback has run once and the state is back in "Movement".
    Step(1, kFrame);
    EXPECT_TRUE(In("Death"));
    Step(4, kFrame);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(In("Movement"));

    animation->PlayAction("Chop", 1, true, [&] { ++finished; }, nullptr);
    Step(12, kFrame);
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(In("Chop")) << "the action holds its last pose";
    EXPECT_TRUE(animation->isPlayingAction);

    EXPECT_FALSE(animation->IsPlaying("")) << "the action has ended";
    // The action has already ended here, so this call is what releases the held pose.
    animation->ReturnToMovement();
    Step(1, kFrame);
    EXPECT_TRUE(In("Movement"));
    EXPECT_FALSE(animation->isPlayingAction);
}

TEST_F(CharacterAnimatorTest, ReturningToMovementDuringAPlayOnlyClearsTheMark) {
    animation->PlayAction("Chop", 1, true, nullptr, nullptr);
    Step(1, kFrame);
    // The call changes how the play ends: left alone, the same action would hold its pose as in
    // the test before, but with the mark cleared it goes back to "Movement" at its end.
    animation->ReturnToMovement();
    Step(1, kFrame);
    EXPECT_FALSE(animation->isPlayingAction);
    EXPECT_TRUE(In("Chop")) << "the preset still plays";
    Step(10, kFrame);
    EXPECT_TRUE(In("Movement")) << "and returns by itself at its end";
}

TEST_F(CharacterAnimatorTest, EndActionStopsTheActionAtOnce) {
    animation->PlayAction("Chop", 1, true, nullptr, nullptr);
    Step(1, kFrame);
    // Called at the same point as ReturnToMovement in the test before, but the preset is cut short
    // and the next frame is already in "Movement".
    animation->EndAction();
    Step(1, kFrame);
    EXPECT_TRUE(In("Movement"));
    EXPECT_FALSE(animation->IsPlaying(""));
}

TEST_F(CharacterAnimatorTest, ResourceActionsShowTheLocalPlayersTool) {
    // The tools hang on a separate player, while the action below plays on Hero's animation, so
    // the holder is reached through another character than the animated one.
    PlayerCharacterBase* player = Spawn<PlayerCharacterBase>("Player", {}, [](PlayerCharacterBase* p) {
        p->useCurrencyInventoryModule = false;
        auto* holder = p->gameObject()->AddComponent<CharacterItemHolder>();
        for (const char* tool : {"Axe", "Net"}) {
            GameObject* item = GameObject::Create(tool);
            item->transform()->SetParent(p->transform());
            holder->holdItem.emplace_back(item);
        }
        p->characterItemHolder = holder;
    });
    Step();
    // This object shares just its name with the player's tool. Since holdItem[0] is the one that
    // appears, the tool is found by name and not by pointer.
    GameObject* axeName = GameObject::Create("Axe");
    animation->resourceAnimations.push_back({CharacterAnimator::Type::AXE_CHOP, "Chop", axeName});
    animation->PlayResourceAction(CharacterAnimator::Type::AXE_CHOP);
    Step(1, kFrame);
    EXPECT_TRUE(In("Chop"));
    EXPECT_TRUE(animation->isPlayingAction);
    EXPECT_TRUE(player->characterItemHolder->holdItem[0]->activeSelf());
    EXPECT_FALSE(player->characterItemHolder->holdItem[1]->activeSelf());

    player->characterItemHolder->ShowItem("Shovel");
    for (const auto& item : player->characterItemHolder->holdItem) EXPECT_FALSE(item->activeSelf());
}

TEST_F(CharacterAnimatorTest, ActionHitsReachBothHandlers) {
    std::vector<std::string> calls;
    animation->onAnimationActionHit = [&] { calls.push_back("action"); };
    animation->onAnimationActionEventHit = [&] { calls.push_back("event"); };
    // The handler is addressed by a string, so the compiler can't catch a renamed method; this
    // test would. The comparison below also fixes the order of the two callbacks.
    animation->SendMessage("OnAnimationEventHit");
    EXPECT_EQ(calls, (std::vector<std::string>{"action", "event"}));
}

}  // namespace
