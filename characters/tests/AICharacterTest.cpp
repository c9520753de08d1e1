/*
 * Tests how squad helpers follow, fight, get knocked out and keep their health, in a small scene
 * stepped by hand. SetUp builds the squad registry before the player and its formation, because
 * the helpers and wild creatures name their animals by ids from that registry. Each test then
 * places characters with Helper and Wild, advances time with Step and reads state directly.
 * Distances and step counts are chosen against the sword's reach of 2 and the 3 second hide delay,
 * so changing either of those means reworking the numbers in the tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "ads/analytics/AnalyticsLogger.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/helpers/AICharacter.h"
#include "characters/items/Weapon.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "creatures/definitions/Animal.h"
#include "creatures/squad/AnimalHealthDatabase.h"
#include "creatures/squad/SquadFormation.h"
#include "creatures/squad/SquadManager.h"
#include "engine/physics/NavMesh.h"
#include "engine/render/Renderer.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A player at the origin with one formation of two slots at (±3, 0, -3), a squad registry of the
// creatures "ember", "moss" and "rare", the creatures' health table, and helpers that walk by an
// agent with a sword of reach 2 that hits at once for the level-0 damage and ends its swing after 0.5 s.
class AICharacterTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        GameObject* host = GameObject::Create("SquadManager");
        // The host stays inactive while it is put together, so the squad manager starts with
        // spawning off and its creature list filled.
        host->SetActive(false);
        host->AddComponent<AnimalHealthDatabase>();
        squad = host->AddComponent<SquadManager>();
        squad->spawnSquad = false;
        for (const char* id : {"ember", "moss", "rare"}) {
            Animal* animal = engine::ScriptableObject::CreateInstance<Animal>();
            animal->type = id;
            animal->set_name(id);
            if (std::string(id) == "rare") animal->unlockRarity = Animal::UnlockRarity::RARE;
            squad->list.push_back(animal);
        }
        host->SetActive(true);

        player = Spawn<PlayerCharacter>("Player", {}, [this](PlayerCharacter* p) {
            p->useCurrencyInventoryModule = false;
            formation = p->gameObject()->AddComponent<SquadFormation>();
            SquadFormation::Formation shape;
            // The order fixes the slot numbers: slot 0 is at x = -3 and slot 1 at x = 3. The
            // points are children of the player, so with the player at the origin their local
            // positions are also world positions.
            for (float x : {-3.0f, 3.0f}) {
                GameObject* point = GameObject::Create("Slot");
                point->transform()->SetParent(p->transform(), false);
                point->transform()->set_localPosition({x, 0, -3});
                Slot slot;
                slot.transform = point->transform();
                shape.slots.push_back(slot);
            }
            formation->formations.push_back(shape);
            p->squad = formation;
        });
        sword = engine::ScriptableObject::CreateInstance<Weapon>();
        // The tests place enemies inside or outside this reach on purpose, for example at 1.5 and
        // at 9.
        sword->attackDistance = 2;
        sword->damageTiming = Weapon::DamageTiming::INSTANT;
        sword->animationSequence = "";
        sword->delayAfterAttackFinished = 0.5f;
        squad->fallbackWeapon = sword;
    }

    // A helper of the creature, in formation slot `slot` (none with -2), standing at `at`.
    AICharacter* Helper(const std::string& animal, Vector3 at, int slot) {
        AICharacter* helper = Spawn<AICharacter>("Helper-" + animal, at, [&](AICharacter* h) {
            h->useCurrencyInventoryModule = false;
            h->currentAnimal = AnimalReference(animal);
            GameObject* object = h->gameObject();
            object->AddComponent<engine::NavMeshAgent>();
            auto* follower = object->AddComponent<SquadFollower>();
            follower->assignedLeader = formation;
            // Body finds this object as child 0, so it has to remain the helper's first child.
            GameObject* body = GameObject::Create("Body");
            body->transform()->SetParent(h->transform(), false);
            body->AddComponent<engine::SkinnedMeshRenderer>();
            h->worldSpaceCanvas = GameObject::Create("Bar-" + animal);
        });
        if (slot >= 0) {
            helper->follower->AssignSlot(slot);
            // Placed again after the slot is assigned, so that the test starts from the position
            // it asked for.
            helper->Teleport(at);
        }
        return helper;
    }
    WildCreatureCharacter* Wild(const std::string& animal, Vector3 at) {
        auto* wild = Spawn<WildCreatureCharacter>("Wild-" + animal, at, [&](WildCreatureCharacter* w) {
            w->useCurrencyInventoryModule = false;
            w->currentAnimal = AnimalReference(animal);
            // Plenty of health, so that an enemy outlasts the few strikes of a test and the checks
            // can compare health values.
            w->baseHealth = 1000;
        });
        // Puts the creature straight into the player's list of nearby enemies, so a test does not
        // depend on how the player detects them.
        player->enemyCharactersInRadius.emplace_back(wild);
        return wild;
    }
    static GameObject* Body(AICharacter* helper) { return helper->transform()->GetChild(0)->gameObject(); }
    static void KnockOut(AICharacter* helper) {
        // Damage equal to the maximum is enough whatever health the helper has left.
        helper->Health->TakeDamage(helper->Health->maxHealth, nullptr, DamageType::DEFAULT);
    }

    SquadManager* squad = nullptr;
    PlayerCharacter* player = nullptr;
    SquadFormation* formation = nullptr;
    Weapon* sword = nullptr;
};

TEST_F(AICharacterTest, WithNoEnemiesAHelperWalksToItsSlotUnlessItIsAlreadyThere) {
    // This helper starts 8 units from slot 0, while the next one stands 0.3 from slot 1, inside
    // the 0.5 tolerance, and so gets no job.
    AICharacter* far = Helper("ember", {-3, 0, 5}, 0);
    AICharacter* near = Helper("moss", {3.3f, 0, -3}, 1);
    Step(1, kFrame);
    EXPECT_EQ(far->State, AICharacter::HelperState::FOLLOWING);
    EXPECT_EQ(far->GetCurrentJobDescription(), "FollowLeader");
    EXPECT_EQ(far->GetCurrentJobPriority(), 1);
    EXPECT_EQ(near->jobRunner->GetCurrentJob(), nullptr) << "within 0.5 of its slot";

    // Ninety steps of a thirtieth of a second give it 3 seconds to walk. The two bounds below then
    // pin the stopping distance between 1 and 1 plus the agent's radius.
    Step(90, 1.0f / 30);
    const float left = Vector3::Distance(far->transform()->position(), {-3, 0, -3});
    EXPECT_LT(left, 1 + far->agent->radius()) << "it stops a unit (and its radius) from the slot";
    EXPECT_GT(left, 1.0f) << "not walked on to the slot itself";
}

TEST_F(AICharacterTest, ItAttacksTheNearestEnemyButNeverARareOne) {
    AICharacter* helper = Helper("ember", {0, 0, 0}, -2);
    // The farther enemy, 6 units away, is listed before the one at 4, so picking the first in the
    // list would fail the test.
    WildCreatureCharacter* farther = Wild("moss", {6, 0, 0});
    WildCreatureCharacter* nearer = Wild("moss", {0, 0, 4});
    Step(1, kFrame);
    EXPECT_EQ(helper->State, AICharacter::HelperState::ATTACKING);
    EXPECT_EQ(helper->CurrentTarget.get(), nearer);
    EXPECT_EQ(helper->activeWeapon.get(), sword) << "no weapon of its own: the squad's fallback";
    // The target at 4 is out of the sword's reach of 2, so the helper needs these steps to close
    // in before it can hit.
    Step(12, kFrame);
    EXPECT_LT(nearer->Health->health, nearer->Health->maxHealth) << "it walked up and struck";
    EXPECT_DOUBLE_EQ(farther->Health->health, farther->Health->maxHealth);

    // With the earlier enemies off the list, the rare creature is the only candidate. It stands
    // just 2 units away, so distance does not explain why it is left alone.
    player->enemyCharactersInRadius.clear();
    AICharacter* other = Helper("moss", {20, 0, 0}, -2);
    WildCreatureCharacter* rare = Wild("rare", {20, 0, 2});
    Step(8, kFrame);
    EXPECT_EQ(other->State, AICharacter::HelperState::FOLLOWING);
    EXPECT_DOUBLE_EQ(rare->Health->health, rare->Health->maxHealth);
}

TEST_F(AICharacterTest, AHitStrikesBackAtOnceWhenTheTargetIsInReach) {
    AICharacter* helper = Helper("ember", {0, 0, 0}, -2);
    WildCreatureCharacter* enemy = Wild("moss", {1.5f, 0, 0});
    Step(1, kFrame);
    ASSERT_EQ(helper->CurrentTarget.get(), enemy);
    // The first step may already have started a swing. Clearing the flag makes sure that a later
    // true value comes from the strike back.
    helper->isAttacking = false;
    // Read after the first step, because the opening attack may already have cost the enemy
    // health.
    const double before = enemy->Health->health;
    helper->Health->TakeDamage(1, enemy, DamageType::DEFAULT);
    EXPECT_LT(enemy->Health->health, before) << "struck back in the same call";
    EXPECT_TRUE(helper->isAttacking);
    EXPECT_TRUE(helper->agent->isStopped());

    // Far beyond the reach of 2. The agent is also set moving again, so the last check shows that
    // the hit itself stops it even when no strike follows.
    enemy->transform()->set_position({9, 0, 0});
    helper->isAttacking = false;
    helper->agent->set_isStopped(false);
    const double now = enemy->Health->health;
    helper->Health->TakeDamage(1, enemy, DamageType::DEFAULT);
    EXPECT_DOUBLE_EQ(enemy->Health->health, now) << "out of reach: no strike";
    EXPECT_TRUE(helper->agent->isStopped());
}

TEST_F(AICharacterTest, KnockedOutHelpersHideOnTheirOwnTimeWhateverRevivesOthers) {
    AICharacter* first = Helper("ember", {-3, 0, -3}, 0);
    AICharacter* second = Helper("moss", {3, 0, -3}, 1);
    std::vector<Animal*> hidden;
    AICharacter::onHelperDead.Subscribe([&hidden](Animal* animal) { hidden.push_back(animal); });
    Step(1, kFrame);

    // The first helper's 3 seconds start here and end on the twelfth step from now. The second
    // helper goes down four steps later, so the two delays overlap without ending together.
    KnockOut(first);
    EXPECT_TRUE(first->isKnockedOut);
    EXPECT_EQ(AnalyticsLogger::CountSent("squad_member_died"), 1);
    Step(1, kFrame);
    EXPECT_TRUE(first->animation->animator->GetCurrentAnimatorStateInfo(0).IsName("Death"));
    Step(3, kFrame);
    KnockOut(second);
    KnockOut(second);  // a dead body refuses the second hit
    // The count rises by one for two calls, so the refused hit sends no second event.
    EXPECT_EQ(AnalyticsLogger::CountSent("squad_member_died"), 2);
    Step(2, kFrame);

    second->Revive();  // within its own 3 s
    EXPECT_FALSE(second->isKnockedOut);
    EXPECT_DOUBLE_EQ(second->Health->health, second->Health->maxHealth);
    // With the 1, 3 and 2 steps before, this makes eleven since the first knock-out, one short of
    // the hide.
    Step(5, kFrame);
    EXPECT_TRUE(hidden.empty()) << "not before 3 s";
    Step(1, kFrame);  // 3 s after the first knock-out
    // An assertion rather than an expectation, since the next line reads the first element.
    ASSERT_EQ(hidden.size(), 1u) << "the other helper's revive does not cancel this hide";
    EXPECT_EQ(hidden[0]->type, "ember");
    EXPECT_FALSE(Body(first)->activeSelf());
    EXPECT_FALSE(first->worldSpaceCanvas->activeSelf());
    EXPECT_TRUE(Body(second)->activeSelf());

    // The second helper's own delay would have run out on step 16. This reaches step 20, so a hide
    // that the revive failed to cancel would show up here.
    Step(8, kFrame);
    EXPECT_EQ(hidden.size(), 1u) << "the revived helper never hides";
    EXPECT_TRUE(second->worldSpaceCanvas->activeSelf());

    // A knocked-out helper ignores hits and decisions until it is revived.
    first->Health->SetHealth(1);
    // Health was raised to 1 by hand, so this hit would be deadly to a standing helper. The
    // unchanged count shows that the knocked-out state is what blocks it.
    first->Health->TakeDamage(1, nullptr, DamageType::DEFAULT);
    EXPECT_EQ(AnalyticsLogger::CountSent("squad_member_died"), 2);
    // Revived after it was hidden, the helper must get its body and bar back and leave the death
    // animation.
    first->Revive();
    Step(1, kFrame);
    EXPECT_TRUE(Body(first)->activeSelf());
    EXPECT_TRUE(first->worldSpaceCanvas->activeSelf());
    EXPECT_FALSE(first->animation->animator->GetCurrentAnimatorStateInfo(0).IsName("Death"));
}

TEST_F(AICharacterTest, RefillingHealthCancelsOnlyItsOwnHideAndLeavesItKnockedOut) {
    AICharacter* first = Helper("ember", {-3, 0, -3}, 0);
    AICharacter* second = Helper("moss", {3, 0, -3}, 1);
    int hides = 0;
    AICharacter::onHelperDead.Subscribe([&hides](Animal*) { ++hides; });
    Step(1, kFrame);
    KnockOut(first);
    KnockOut(second);
    Step(2, kFrame);
    // Refilling is not reviving: health goes back to full and the pending hide is dropped, but the
    // helper stays knocked out.
    first->RefillHealth();
    EXPECT_TRUE(first->isKnockedOut);
    EXPECT_DOUBLE_EQ(first->Health->health, first->Health->maxHealth);
    // Fourteen steps after both knock-outs, two more than the delay needs. The single hide counted
    // is the second helper's.
    Step(12, kFrame);
    EXPECT_EQ(hides, 1);
    EXPECT_TRUE(Body(first)->activeSelf());
    EXPECT_FALSE(Body(second)->activeSelf());
}

TEST_F(AICharacterTest, AStatsRefreshKeepsTheCachedHealthShareOrFillsUp) {
    AICharacter* helper = Helper("ember", {0, 0, 0}, -2);
    Step(1, kFrame);
    const double full = helper->Health->maxHealth;
    // With a maximum of zero the comparisons below would hold without proving anything.
    ASSERT_GT(full, 0);
    // A quarter differs from both expected results, full and half, so a refresh that left health
    // alone would fail.
    helper->Health->SetHealth(full / 4);
    helper->RefreshStats();
    EXPECT_DOUBLE_EQ(helper->Health->health, full) << "no cached share: refilled";

    Animal* ember = AnimalReference("ember").Resolve();
    // The share is stored under the Animal object, not its id, so the reference is resolved first.
    // Health is full at this point, so ending at half can only come from the cached 0.5.
    AnimalHealthDatabase::instance()->healthFractions[ember] = 0.5;
    helper->RefreshStats();
    EXPECT_DOUBLE_EQ(helper->Health->health, full / 2);
}

}  // namespace
