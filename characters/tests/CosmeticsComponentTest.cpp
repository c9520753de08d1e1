// Cosmetics: showing and hiding by id with and without saving, the swaps a shown cosmetic applies,
// the saved list, and a load that keeps the states of an empty list.

#include <string>

#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "characters/character/CharacterBase.h"
#include "characters/cosmetics/CosmeticsComponent.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/AssetStore.h"
#include "engine/render/Renderer.h"
#include "world/interaction/EnterInteraction.h"
#include "world/pickups/PickupFactory.h"

namespace {

using engine::GameObject;

// A character whose cosmetics are "scarf" (one object, active) and "mask" (one object with a
// texture and a material swap on its renderer, inactive).
class CosmeticsTest : public CharacterFixture {
protected:
    // The component is filled inside Spawn's callback, before the character wakes, so its first
    // refresh already sees both entries. The scarf starts with a saved state of active, and the
    // mask keeps the default.
    void SetUp() override {
        CharacterFixture::SetUp();
        character = Spawn<CharacterBase>("Hero", {}, [this](CharacterBase* c) {
            c->useCurrencyInventoryModule = false;
            c->useCharacterCosmeticsModule = true;
            auto* component = c->gameObject()->AddComponent<CosmeticsComponent>();
            scarf = Part(c, "Scarf");
            mask = Part(c, "Mask");
            renderer = mask->AddComponent<engine::MeshRenderer>();
            // The renderer needs a material of its own first, as the texture swap writes to the
            // material that is in place before the material swap.
            renderer->set_sharedMaterial(engine::AssetStore::New<engine::Material>());
            texture = engine::AssetStore::New<engine::Texture2D>(2, 2);
            swapped = engine::AssetStore::New<engine::Material>();
            CosmeticsComponent::Cosmetic first;
            first.cosmetic = CosmeticItemReference("scarf");
            first.objects = {scarf};
            first.isActive = true;
            CosmeticsComponent::Cosmetic second;
            second.cosmetic = CosmeticItemReference("mask");
            second.objects = {mask};
            second.textureSwaps = {{renderer, texture}};
            second.materialSwaps = {{renderer, swapped}};
            component->cosmetics = {first, second};
        });
        // The callback adds the component without assigning it to the character. The character has
        // picked it up by the time Spawn returns, so no step is needed here.
        cosmetics = character->cosmetics.get();
    }
    static GameObject* Part(CharacterBase* c, const std::string& name) {
        GameObject* part = GameObject::Create(name);
        part->transform()->SetParent(c->transform(), false);
        // Both parts start active, so a hidden mask shows that the refresh on waking has run and
        // not that the object was never switched on.
        part->SetActive(true);
        return part;
    }

    CharacterBase* character = nullptr;
    CosmeticsComponent* cosmetics = nullptr;
    GameObject* scarf = nullptr;
    GameObject* mask = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    engine::Texture2D* texture = nullptr;
    engine::Material* swapped = nullptr;
};

TEST_F(CosmeticsTest, TheOwnerRefreshesEveryEntryAsSaved) {
    ASSERT_NE(cosmetics, nullptr);
    EXPECT_TRUE(scarf->activeSelf());
    EXPECT_FALSE(mask->activeSelf());
}

TEST_F(CosmeticsTest, ShowingAppliesTheTextureToTheOldMaterialThenSwapsTheMaterial) {
    // Taken before the call, because afterwards the renderer holds the other material. With the
    // two swaps in reverse order, the texture would land on `swapped` and this one would stay
    // without it.
    engine::Material* own = renderer->material();
    cosmetics->ShowById("mask");
    EXPECT_TRUE(mask->activeSelf());
    EXPECT_EQ(own->mainTexture(), texture);
    EXPECT_EQ(renderer->sharedMaterial(), swapped);
    cosmetics->HideById("mask");
    EXPECT_FALSE(mask->activeSelf());
    EXPECT_EQ(renderer->sharedMaterial(), swapped) << "hiding keeps the swaps";
}

TEST_F(CosmeticsTest, AnUnsavedHideKeepsTheStateSoTheNextRefreshShowsAgain) {
    cosmetics->HideByIdUnsaved("scarf");
    EXPECT_FALSE(scarf->activeSelf());
    EXPECT_TRUE(cosmetics->Find("scarf")->isActive);
    // Refresh applies the stored isActive again, and the unsaved hide left that true, so the scarf
    // comes back.
    cosmetics->Find("scarf")->Refresh();
    EXPECT_TRUE(scarf->activeSelf());
    cosmetics->HideById("unknown");  // no entry: nothing changes
    // Passing true makes this a saved hide: isActive turns false too, so a refresh would now keep
    // the scarf hidden.
    cosmetics->HideAll(true);
    EXPECT_FALSE(cosmetics->Find("scarf")->isActive);
    EXPECT_FALSE(scarf->activeSelf());
}

TEST_F(CosmeticsTest, TheSavedListKeepsEntryOrderAndLoadSkipsUnknownAndIncompleteEntries) {
    // The result is an array in the order of the cosmetics list, and inactive entries are written
    // as well.
    EXPECT_EQ(cosmetics->SaveToJson(),
              engine::Json::parse(
                  R"([{"cosmetic":"scarf","isActive":true},{"cosmetic":"mask","isActive":false}])"));
    // The mask changes from false to true. "hat" matches no entry and is not added, so the list
    // still has two, and "scarf" lacks isActive and keeps its earlier true.
    cosmetics->LoadFromJson(engine::Json::parse(
        R"([{"cosmetic":"mask","isActive":true},{"cosmetic":"hat","isActive":true},{"cosmetic":"scarf"}])"));
    EXPECT_TRUE(mask->activeSelf());
    EXPECT_TRUE(scarf->activeSelf()) << "an entry without isActive is skipped";
    EXPECT_EQ(cosmetics->cosmetics.size(), 2u);
}

TEST_F(CosmeticsTest, AnEmptySavedListChangesNothingAndDoesNotRefresh) {
    // This leaves the object hidden while isActive is true, so a refresh during the load would
    // show the scarf and give itself away.
    cosmetics->HideByIdUnsaved("scarf");
    cosmetics->LoadFromJson(engine::Json::array());
    EXPECT_FALSE(scarf->activeSelf()) << "no refresh";
    EXPECT_TRUE(cosmetics->Find("scarf")->isActive);
}

// ---- Handing a cosmetic over ----------------------------------------------------------------

class CosmeticTransferTest : public CosmeticsTest {
protected:
    // Adds what a transfer needs on top of the base setup: a factory with a generic pickup
    // template, and a second character who has entries for the same two ids.
    void SetUp() override {
        CosmeticsTest::SetUp();
        auto* factory = GameObject::Create("PickupFactory")->AddComponent<PickupFactory>();
        GameObject* generic = GameObject::Create("GenericPickup");
        // The template stays inactive while it is assembled and afterwards, so it is not among the
        // active pickups the test counts.
        generic->SetActive(false);
        generic->AddComponent<engine::SphereCollider>()->set_isTrigger(true);
        generic->AddComponent<Pickup>()->interactionPoint = generic->AddComponent<EnterInteraction>();
        factory->templatePickupGeneric = generic;
        friendCharacter = Spawn<CharacterBase>("Friend", {6, 0, 0}, [this](CharacterBase* c) {
            c->useCurrencyInventoryModule = false;
            c->useCharacterCosmeticsModule = true;
            auto* component = c->gameObject()->AddComponent<CosmeticsComponent>();
            theirScarf = Part(c, "TheirScarf");
            // isActive is left at its default, and theirScarf has to stay hidden until the
            // transfer lands.
            CosmeticsComponent::Cosmetic entry;
            entry.cosmetic = CosmeticItemReference("scarf");
            entry.objects = {theirScarf};
            CosmeticsComponent::Cosmetic theirMask;
            // This entry has no objects, so its isActive flag is the one thing that can show that
            // the mask has arrived.
            theirMask.cosmetic = CosmeticItemReference("mask");
            component->cosmetics = {entry, theirMask};
        });
        Step(1, kFrame);
    }

    CharacterBase* friendCharacter = nullptr;
    GameObject* theirScarf = nullptr;
};

TEST_F(CosmeticTransferTest, TheObjectsFlyOverAndTheTargetShowsTheCosmeticWhenTheyLand) {
    bool done = false;
    // The transfer works in two stages: the giver's entry is hidden and saved during the call,
    // while the target's entry and the callback wait for the landing. In between, neither
    // character shows the scarf.
    cosmetics->TransferTo("scarf", friendCharacter, [&done] { done = true; });
    EXPECT_FALSE(scarf->activeSelf()) << "hidden here at once";
    EXPECT_FALSE(cosmetics->Find("scarf")->isActive);
    EXPECT_FALSE(theirScarf->activeSelf());
    EXPECT_EQ(engine::Object::FindObjectsOfType<Pickup>().size(), 1u) << "one flying copy per object";
    // Two seconds' worth of frames, rounded down to a whole number. The flight from the origin to
    // Friend at x = 6 has to finish within them.
    Step(static_cast<int>(2 / kFrame), kFrame);
    EXPECT_TRUE(done);
    EXPECT_TRUE(theirScarf->activeSelf());
    EXPECT_TRUE(friendCharacter->cosmetics->Find("scarf")->isActive);
    EXPECT_TRUE(engine::Object::FindObjectsOfType<Pickup>().empty()) << "the copies are gone";
}

TEST_F(CosmeticTransferTest, ACosmeticWithoutObjectsFliesItsWorldModelAndAnUnknownIdStillFinishes) {
    // Without objects there is nothing to copy, so the transfer has to take the cosmetic's world
    // model instead. The giver's entry itself remains and is still found by its id.
    cosmetics->Find("mask")->objects.clear();
    bool done = false;
    cosmetics->TransferTo("mask", friendCharacter, [&done] { done = true; });
    Step(static_cast<int>(2 / kFrame), kFrame);
    EXPECT_TRUE(done) << "the model's pickup lands on the target";
    EXPECT_TRUE(friendCharacter->cosmetics->Find("mask")->isActive);

    bool finished = false;
    // Neither character has this id, so nothing flies. The flag is checked without a step, which
    // means the callback has to run inside the call; a caller waiting for it is not left hanging.
    cosmetics->TransferTo("crown", friendCharacter, [&finished] { finished = true; });
    EXPECT_TRUE(finished);
}

}  // namespace
