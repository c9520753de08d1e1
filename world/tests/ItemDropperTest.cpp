/*
 * Checks a dropped item's fall and the treasure chest built on it. A drop scatters, becomes
 * collectable on landing and settles later; a settled chest opens when the player's collider
 * enters, at once or after an animation that fills a ring. Opening hands the chest's id to the
 * popup and destroys the chest, so the popup pays the reward and stores the opened mark by itself.
 * The tests call the trigger methods directly, and frames of 0.125 s carry the fall and the ring.
 */
#include "world/loot/ItemDropper.h"

#include <gtest/gtest.h>

#include "InteractionFixture.h"
#include "LogCapture.h"
#include "foundation/tests/ScreenFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/math/Random.h"
#include "characters/animation/CharacterAnimator.h"
#include "foundation/animation/AnimationPreset.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/economy/Wallet.h"

namespace {

class ItemDropperTest : public ScreenFixtureOf<InteractionFixture> {
protected:
    void SetUp() override {
        ScreenFixtureOf<InteractionFixture>::SetUp();
        popup = MakeScreen<ChestPopup>("ChestPopup");
        playerCollider->gameObject()->set_name("Player");
    }
    // Builds the drop inactive so that its curve, position and id are set before it wakes and
    // begins to fall. The id is assigned for a TreasureChest alone, since a plain ItemDropper is
    // dropped without one.
    template <class T = TreasureChest>
    static T* Drop(const std::string& id = "", engine::Vector3 at = {}) {
        engine::GameObject* object = engine::GameObject::Create("Chest");
        object->SetActive(false);
        object->transform()->set_position(at);
        auto* dropper = object->AddComponent<T>();
        // A curve that stays at 0 from start to end.
        dropper->fallCurve = engine::AnimationCurve::Linear(0, 0, 1, 0);
        dropper->rotRange = {0, 90};
        if constexpr (std::is_same_v<T, TreasureChest>) dropper->id = id;
        object->SetActive(true);
        return dropper;
    }
    // Frames of an eighth of a second.
    static void Frames(int count) { ProductionFixture::Frames(count); }
    double Money() const { return player->currencies->money->amount; }

    ChestPopup* popup = nullptr;
};

TEST_F(ItemDropperTest, TheFallLandsOnAScatteredSpotThenSettles) {
    // Several seeds are tried because one draw could land inside the limits by chance.
    for (int seed = 0; seed < 12; ++seed) {
        engine::Random::InitState(seed);
        ItemDropper* dropper = Drop<ItemDropper>("", {10, 0, 5});
        Frames(1);
        EXPECT_FALSE(dropper->collectable);
        // Five frames in all, 0.625 s, so the drop can be collected well before it counts as
        // settled.
        Frames(4);  // half a second
        EXPECT_TRUE(dropper->collectable);
        const engine::Vector3 landed = dropper->transform()->position();
        const float dx = landed.x - 10;
        // The sideways scatter is a whole number from -4 to 3, so a drop from x = 10 lands between
        // 6 and 13. Depth is not random: z goes from 5 to 7 for each seed.
        EXPECT_EQ(dx, std::round(dx));
        EXPECT_GE(dx, -4);
        EXPECT_LE(dx, 3);
        EXPECT_FLOAT_EQ(landed.z, 7);
        EXPECT_FALSE(dropper->settled);
        // Eleven frames make 1.375 s, the first check past the 1.25 s mark.
        Frames(6);
        EXPECT_TRUE(dropper->settled) << "1.25 s after the fall began";
        engine::Object::Destroy(dropper->gameObject());
    }
}

TEST_F(ItemDropperTest, ASettledChestOpensForThePlayerOnlyAndItsPopupOutlivesIt) {
    TreasureChest* chest = Drop("chest_7");
    Frames(2);
    // Entering too early has no lasting effect: the chest neither opens later by itself nor
    // refuses the next entry.
    chest->OnTriggerEnter(playerCollider);
    EXPECT_FALSE(chest->opened) << "entered before it settled";
    Frames(12);
    auto* stranger = engine::GameObject::Create("Collector")->AddComponent<engine::SphereCollider>();
    chest->OnTriggerEnter(stranger);
    EXPECT_FALSE(chest->opened) << "only the player's colliders open it";

    chest->OnTriggerEnter(playerCollider);
    EXPECT_TRUE(chest->opened);
    EXPECT_TRUE(player->enabled()) << "the player is let go again";
    EXPECT_TRUE(popup->IsShowing());
    // Destruction takes effect with the frame. After it the popup holds an empty chest reference
    // and must work from the id it kept.
    Frames(1);
    EXPECT_FALSE(popup->chest) << "the chest is gone";

    popup->OnClickOpenChest();
    EXPECT_EQ(Money(), 50);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TreasureChest.chest_7", 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("chest_7", 0), 0) << "the id alone names no stored setting";
    EXPECT_FALSE(popup->IsShowing());
}

TEST_F(ItemDropperTest, DecliningGivesNothingAndAnUnfitIdIsNotStored) {
    TreasureChest* chest = Drop("x");
    Frames(12);
    chest->OnTriggerEnter(playerCollider);
    popup->OnClickNoThanks();
    // Declining leaves both the balance and the opened mark untouched.
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TreasureChest.x", 0), 0);

    // The line break makes this id unfit as a storage key. The popup then pays without recording,
    // and an error is logged so that the loss is not silent.
    TreasureChest* odd = Drop("bad\nid");
    Frames(12);
    odd->OnTriggerEnter(playerCollider);
    engine::testing::LogCapture capture;
    popup->OnClickOpenChest();
    EXPECT_EQ(Money(), 50) << "the reward is paid";
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "was not stored"));
    // An unfit id gives an empty key, here because 129 characters are too long. Spaces and dots
    // are accepted and kept as they are.
    EXPECT_EQ(TreasureChest::OpenedKey(std::string(129, 'a')), "");
    EXPECT_EQ(TreasureChest::OpenedKey("Wolf SandLand.TreasureUsed"), "TreasureChest.Wolf SandLand.TreasureUsed");
}

TEST_F(ItemDropperTest, ASecondShowWhileThePopupIsOpenIsIgnored) {
    TreasureChest* first = Drop("first");
    TreasureChest* second = Drop("second");
    Frames(12);
    // Both chests have settled, so the second would open as well if the popup were free. The popup
    // keeps the first id, and its reward goes with that one.
    first->OnTriggerEnter(playerCollider);
    second->OnTriggerEnter(playerCollider);
    EXPECT_EQ(popup->chestId, "first");
}

TEST_F(ItemDropperTest, ThePlayerStandsStillWhileTheOpeningAnimationFillsTheRing) {
    auto* controller = engine::ScriptableObject::CreateInstance<engine::AnimatorController>();
    auto& layer = controller->AddLayer("Base Layer");
    // The clip of one second sets the pace of the opening: the ring is half full after 0.5 s.
    layer.AddState("Movement", engine::AnimationClip{"movement", 1, true, {}});
    layer.AddState("Taming", engine::AnimationClip{"taming", 1, false, {}});
    auto* preset = engine::ScriptableObject::CreateInstance<AnimationPreset>();
    preset->animations.push_back({"Taming", "Taming", 1, {}, -1});
    auto* animator = player->gameObject()->AddComponent<engine::Animator>();
    animator->set_runtimeAnimatorController(controller);
    auto* animation = player->gameObject()->AddComponent<CharacterAnimator>();
    animation->preset = preset;
    animation->animator = animator;
    player->animation = animation;

    TreasureChest* chest = Drop("ring");
    // The template is a small tree with its Image two levels down, and the chest has to find that
    // image for progressFill. It is inactive because it serves as a pattern and not as a visible
    // ring.
    engine::GameObject* ring = engine::GameObject::Create("Ring");
    engine::GameObject* frame = engine::GameObject::Create("Frame");
    frame->transform()->SetParent(ring->transform(), false);
    engine::GameObject* fill = engine::GameObject::Create("Fill");
    fill->transform()->SetParent(frame->transform(), false);
    fill->AddComponent<engine::Image>();
    ring->SetActive(false);
    chest->worldSpaceObjTemplate = ring;
    Frames(12);

    // A stranger's collider on an object with this same name is refused in another test, so
    // opening here shows that belonging to the player decides, not the name.
    playerCollider->gameObject()->set_name("Collector");
    chest->OnTriggerEnter(playerCollider);
    // The player component is disabled for the length of the animation and enabled again on
    // opening; without the second step the player would stay frozen.
    EXPECT_FALSE(player->enabled());
    ASSERT_TRUE(chest->progressFill);
    Frames(4);
    chest->OnTriggerStay(playerCollider);
    // The tolerance is slightly more than one frame, 0.125 of the ring, so a fill that starts a
    // frame early or late still passes.
    EXPECT_NEAR(chest->progressFill->fillAmount(), 0.5f, 0.13f);
    EXPECT_FALSE(chest->opened);
    // Taken before the chest is destroyed: nine frames, 1.125 s, outlast the animation, after
    // which the raw pointer may no longer be used.
    engine::Ref<TreasureChest> held(chest);
    Frames(5);
    EXPECT_FALSE(held) << "opened: an opened chest hands over to its popup and is destroyed";
    EXPECT_TRUE(player->enabled());
    EXPECT_TRUE(popup->IsShowing());
}

}  // namespace
