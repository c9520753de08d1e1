/*
 * Checks where an AttackFXPlayer plays its particle systems: in place, or at the enemy found on
 * the characters above it in the hierarchy. The model with the relay hangs under a character, and
 * a test sets that character's target before triggering PlayFX. The positions of the particle
 * objects then tell which target was chosen.
 */
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "characters/effects/EffectRelays.h"
#include "characters/helpers/AICharacter.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "engine/particles/ParticleSystem.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector3;

class EffectRelaysTest : public CharacterFixture {
protected:
    // An attack player on the model under `owner`, with two particle systems.
    AttackFXPlayer* ModelOf(CharacterBase* owner) {
        GameObject* model = GameObject::Create("Model");
        // Parented without keeping the world position, so the model and its effects start exactly
        // at the owner.
        model->transform()->SetParent(owner->transform(), false);
        auto* relay = model->AddComponent<AttackFXPlayer>();
        for (const char* name : {"Slash", "Sparks"}) {
            GameObject* fx = GameObject::Create(name);
            fx->transform()->SetParent(model->transform(), false);
            relay->attackFX.emplace_back(fx->AddComponent<ParticleSystem>());
        }
        return relay;
    }
    template <class T>
    T* Creature(const char* id, Vector3 at) {
        return Spawn<T>(id, at, [](T* c) { c->useCurrencyInventoryModule = false; }, false);
    }
};

TEST_F(EffectRelaysTest, TheAttackEventPlaysEveryParticleWhereItIs) {
    CharacterBase* owner = Creature<CharacterBase>("Owner", {1, 0, 0});
    AttackFXPlayer* relay = ModelOf(owner);
    relay->playAtEnemyPos = true;  // with no enemy anywhere above it they stay put
    // Sent by name, so renaming PlayFX would break this at run time and not at compile time.
    relay->SendMessage("PlayFX");
    for (const auto& fx : relay->attackFX) {
        EXPECT_TRUE(fx->isPlaying());
        EXPECT_EQ(fx->transform()->position(), Vector3(1, 0, 0));
    }
}

TEST_F(EffectRelaysTest, AtTheEnemyTheWildCreaturesTargetWinsOverTheHelpersEnemy) {
    auto* helper = Creature<AICharacter>("Helper", {0, 0, 0});
    auto* helpersEnemy = Creature<WildCreatureCharacter>("Enemy", {4, 0, 0});
    helper->CurrentTarget = helpersEnemy;
    AttackFXPlayer* relay = ModelOf(helper);
    relay->playAtEnemyPos = true;
    relay->PlayFX();
    // The effects themselves move to the enemy; the relay's model stays under the helper.
    for (const auto& fx : relay->attackFX) EXPECT_EQ(fx->transform()->position(), Vector3(4, 0, 0));

    // A wild creature between the helper and the model: its target is used.
    auto* wild = Creature<WildCreatureCharacter>("Wild", {0, 0, 0});
    wild->transform()->SetParent(helper->transform(), true);
    // Now both characters are above the relay, and the helper's CurrentTarget is still set. Had
    // the helper won, the effects would be at (4, 0, 0) again instead of at the victim.
    relay->transform()->SetParent(wild->transform(), false);
    wild->target = Creature<CharacterBase>("Victim", {0, 0, 9});
    relay->PlayFX();
    for (const auto& fx : relay->attackFX) EXPECT_EQ(fx->transform()->position(), Vector3(0, 0, 9));
}

}  // namespace
