// Wild creatures: aggro and the squad target, the leash, rare kinds walking home, knock-out and
// taming, the death of a tamed kind, loot (energy, chests, coins), hits while a blocking screen is
// open, the killing blow's experience; and the enemy spawner's production and respawn.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "ads/analytics/AnalyticsLogger.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/helpers/AICharacter.h"
#include "characters/items/Weapon.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "characters/wild/EnemySpawner.h"
#include "characters/wild/MoveToObjectRadialJob.h"
#include "creatures/definitions/Animal.h"
#include "creatures/screens/UIAnimalTamed.h"
#include "creatures/squad/AnimalHealthDatabase.h"
#include "creatures/squad/SquadFormation.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Graphic.h"
#include "foundation/effects/CurrencyExplosion.h"
#include "progression/economy/Currency.h"
#include "progression/economy/Wallet.h"
#include "world/loot/ItemDropper.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Builds a weapon in code so that no asset is needed; only the reach differs between callers. The
// half-second pause between attacks is two test frames.
Weapon* Claw(float reach) {
    Weapon* weapon = engine::ScriptableObject::CreateInstance<Weapon>();
    weapon->attackDistance = reach;
    weapon->damageTiming = Weapon::DamageTiming::INSTANT;
    weapon->animationSequence = "";
    weapon->delayAfterAttackFinished = 0.5f;
    return weapon;
}

// A squad registry of "wolf" and "drake" (rare), a player with a wallet (money, energy) at the
// origin whose formation has one slot, and armed wild creatures on the navigation mesh.
class WildCreatureTest : public CharacterFixture {
protected:
    // Builds the world from the bottom up: animation, currencies, the squad registry, then the
    // player. The player comes last because its wallet and formation rely on what was registered
    // before it.
    void SetUp() override {
        CharacterFixture::SetUp();
        // The player's taming animation: two seconds.
        controller->layers[0].AddState("Taming", engine::AnimationClip{"taming", 2, false, {}});
        preset->animations.push_back({"Taming", "Taming", 2, {}, -1});
        auto* currencies = GameObject::Create("Currencies")->AddComponent<CurrencyDatabase>();
        for (const char* id : {"currencies/money", "currencies/energy"})
            currencies->list.push_back(engine::Resources::Load<Currency>(id));
        GameObject* host = GameObject::Create("SquadManager");
        // Kept inactive while the kinds are added, so the manager is switched on with both of them
        // in its list.
        host->SetActive(false);
        host->AddComponent<AnimalHealthDatabase>();
        squad = host->AddComponent<SquadManager>();
        // No squad creatures appear by themselves, so a test has exactly the followers it creates
        // through Follower.
        squad->spawnSquad = false;
        for (const char* id : {"wolf", "drake"}) {
            Animal* animal = engine::ScriptableObject::CreateInstance<Animal>();
            animal->type = id;
            animal->set_name(id);
            animal->xpPerLevelOnKill = 2;
            squad->list.push_back(animal);
        }
        // Index 1 is "drake", by the order of the loop above; later tests reach it by this index
        // too.
        squad->list[1]->unlockRarity = Animal::UnlockRarity::RARE;
        host->SetActive(true);
        wolf = squad->list[0].get();

        player = Spawn<PlayerCharacter>("Player", {}, [this](PlayerCharacter* p) {
            formation = p->gameObject()->AddComponent<SquadFormation>();
            SquadFormation::Formation shape;
            GameObject* point = GameObject::Create("Slot");
            // Parented without keeping its world position, so the slot sits on the player and
            // moves along with it.
            point->transform()->SetParent(p->transform(), false);
            Slot slot;
            slot.transform = point->transform();
            shape.slots.push_back(slot);
            formation->formations.push_back(shape);
            // The slot has no follower yet, so wild creatures find no squad target until a test
            // calls Follower.
            p->squad = formation;
        });
    }

    WildCreatureCharacter* Wild(const std::string& animal, Vector3 at,
                                std::function<void(WildCreatureCharacter*)> more = {}) {
        // The shared settings come first and the caller's callback last, so a test can override
        // any of them, such as the aggro radius of 5. Random movement is off, so a creature leaves
        // its place only when its own jobs or the test move it.
        auto* wild = Spawn<WildCreatureCharacter>("Wild-" + animal, at, [&](WildCreatureCharacter* w) {
            w->useCurrencyInventoryModule = false;
            w->useCharacterEquipmentModule = true;
            w->currentAnimal = AnimalReference(animal);
            w->aggroRadius = 5;
            w->randomMovement = false;
            w->gameObject()->AddComponent<engine::NavMeshAgent>();
            if (more) more(w);
        });
        // Done after the spawn, because the equipment module exists only once the creature has
        // been set up.
        wild->equipment->Equip("weapon", Claw(1.5f));
        return wild;
    }
    // A squad creature standing in the formation's slot.
    CharacterBase* Follower(Vector3 at) {
        auto* helper = Spawn<CharacterBase>("Follower", at,
                                            [](CharacterBase* c) { c->useCurrencyInventoryModule = false; });
        auto* follower = helper->gameObject()->AddComponent<SquadFollower>();
        follower->followerCharacter = helper;
        // Fills the single slot directly, without the formation's own assignment. A second call
        // would replace the first follower.
        formation->GetCurrentFormation()->slots[0].assignedFollower = follower;
        return helper;
    }
    // A trigger child that the creature tames through.
    static TamingArea* AddTamingArea(WildCreatureCharacter* creature) {
        // Has to be called from the spawn callback, so that the creature already has its
        // tamingTrigger when it is set up.
        GameObject* zone = GameObject::Create("TamingZone");
        zone->transform()->SetParent(creature->transform(), false);
        zone->AddComponent<engine::SphereCollider>()->set_isTrigger(true);
        auto* area = zone->AddComponent<TamingArea>();
        creature->tamingTrigger = area;
        return area;
    }
    static void Kill(CharacterBase* character) {
        // Ten times the maximum health ends the creature whatever its level. There is no source,
        // so nobody earns experience for the kill.
        character->Health->TakeDamage(character->Health->maxHealth * 10, nullptr, DamageType::DEFAULT);
    }
    double Energy() const { return player->currencies->energy->Amount(); }

    SquadManager* squad = nullptr;
    Animal* wolf = nullptr;
    PlayerCharacter* player = nullptr;
    SquadFormation* formation = nullptr;
};

TEST_F(WildCreatureTest, ThePlayerNearIsToldOnceAndALivingSquadCreatureBecomesTheTarget) {
    WildCreatureCharacter* wild = Wild("wolf", {3, 0, 0});
    int near = 0, far = 0;
    wild->onPlayerNear.Subscribe([&near] { ++near; });
    wild->onPlayerFar.Subscribe([&far] { ++far; });
    // The creature stands 3 from the player, inside its aggro radius of 5. Four frames give a
    // repeated report the chance to show up.
    Step(4, kFrame);
    EXPECT_EQ(near, 1);
    EXPECT_TRUE(wild->isPlayerNear);
    EXPECT_EQ(player->enemyCharactersInRadius.size(), 1u);
    EXPECT_EQ(wild->GetTarget(), nullptr) << "no living squad creature: no target";

    CharacterBase* helper = Follower({0, 0, -1});
    // The target is looked for again while running, so a follower that arrives late is picked up
    // within one frame.
    Step(1, kFrame);
    EXPECT_EQ(wild->GetTarget(), helper);

    // Far outside the radius of 5; leaving it must also take the creature off the player's own
    // list of near enemies.
    player->transform()->set_position({40, 0, 0});
    Step(4, kFrame);
    EXPECT_EQ(far, 1) << "told once, not every frame";
    EXPECT_TRUE(player->enemyCharactersInRadius.empty());
}

TEST_F(WildCreatureTest, TheChaseStopsAtTheLeashAroundHome) {
    struct Case {
        Vector3 target;
        Vector3 destination;
    };
    // Home is the origin, the leash is 10 and the gap kept is 1. A target at 4 gives 4 - 1 = 3;
    // one at 30 is first held to 10, giving 10 - 1 = 9; a target right on home gives home itself.
    for (const Case& c :
         {Case{{4, 0, 0}, {3, 0, 0}}, Case{{30, 0, 0}, {9, 0, 0}}, Case{{0, 0, 0}, {0, 0, 0}}})
        EXPECT_EQ(MoveToObjectRadialJob::Destination({0, 0, 0}, c.target, 10, 1), c.destination)
            << c.target.x;

    WildCreatureCharacter* wild = Wild("wolf", {0, 0, 4}, [](WildCreatureCharacter* w) {
        w->maxDistance = 2;
        // The helper stands 24 away, so the radius is widened to 40 to have it noticed; only the
        // leash of 2 then holds the creature back.
        w->aggroRadius = 40;
    });
    CharacterBase* helper = Follower({0, 0, -20});
    helper->baseHealth = 100000;
    Step(static_cast<int>(6 / kFrame), kFrame);
    // The leash of 2 plus some room for the agent's stopping. Without a leash, six seconds would
    // let it run on towards the helper.
    EXPECT_LT(Vector3::Distance(wild->transform()->position(), {0, 0, 4}), 2.6f) << "held on its leash";
    EXPECT_EQ(wild->GetCurrentJobDescription(), "");
    // The chase job stays current while the creature waits at the end of its leash; it does not
    // finish there.
    EXPECT_EQ(wild->jobRunner->GetCurrentJob()->GetName(), "Move To Object, Radial");
}

TEST_F(WildCreatureTest, ARareKindWalksHomeInsteadOfChasing) {
    WildCreatureCharacter* wild = Wild("drake", {2, 0, 0});
    // The follower is about 2.2 from the creature's home, well inside the aggro radius, so a kind
    // that chases would go for it.
    CharacterBase* helper = Follower({0, 0, -1});
    const double full = helper->Health->health;
    // Home stays where the creature was spawned; moving the transform does not shift it.
    wild->transform()->set_position({3, 0, 0});  // pushed off its home
    Step(static_cast<int>(4 / kFrame), kFrame);
    // Health that has not changed means that no attack was made, although the creature is armed.
    EXPECT_DOUBLE_EQ(helper->Health->health, full);
    EXPECT_LT(Vector3::Distance(wild->transform()->position(), {2, 0, 0}), 1.1f);
}

TEST_F(WildCreatureTest, AnUntamedKindIsKnockedOutAndTamedThroughItsArea) {
    GameObject* prompt = GameObject::Create("CollectPrompt");
    TamingArea* area = nullptr;
    WildCreatureCharacter* wild = Wild("wolf", {20, 0, 0}, [&](WildCreatureCharacter* w) {
        area = AddTamingArea(w);
        w->collectPrompt = prompt;
        w->level = 4;
    });
    std::vector<std::string> tamed;
    WildCreatureCharacter::OnEnemyTamed.Subscribe(
        wild, [&tamed](Animal* animal, IslandScene) { tamed.push_back(animal->type); });
    Step(1, kFrame);
    // The area's collider stays off until the knock-out, so a healthy creature cannot be tamed by
    // walking into it.
    EXPECT_FALSE(area->areaCollider->enabled());
    EXPECT_FALSE(prompt->activeSelf());

    int died = 0;
    wild->onDied.Subscribe([&died] { ++died; });
    Kill(wild);
    Step(static_cast<int>(2 / kFrame), kFrame);
    EXPECT_EQ(died, 0) << "knocked out, not finished";
    EXPECT_TRUE(area->areaCollider->enabled());
    EXPECT_TRUE(prompt->activeSelf()) << "the first knock-out shows the collect prompt";
    // The flag is stored in the player preferences, so it outlives this creature. The second
    // knock-out below depends on that.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CollectTextOnboarded", 0), 1);
    // The energy is paid at the knock-out, before any taming.
    EXPECT_DOUBLE_EQ(Energy(), 1);

    // The creature is destroyed after taming and the raw pointer would dangle; the Ref turns false
    // instead, so it can still be asked.
    engine::Ref<WildCreatureCharacter> handle = wild;
    GameObject* collector = GameObject::Create("Collector");
    // The trigger is called by hand, so no physics contact is needed.
    area->OnTriggerEnter(collector->AddComponent<engine::SphereCollider>());
    // Ten frames, 2.5 s, which leaves half a second after the two-second animation for the taming
    // to complete.
    Step(static_cast<int>(2.5f / kFrame), kFrame);  // the player's taming animation
    EXPECT_EQ(tamed, std::vector<std::string>{"wolf"});
    EXPECT_TRUE(wolf->IsTamed()) << "won without the creature-tamed screen";
    EXPECT_FALSE(handle) << "the tamed creature leaves";
    EXPECT_TRUE(player->enabled()) << "control comes back";
    EXPECT_EQ(AnalyticsLogger::CountSent("enemy_tamed"), 1);

    WildCreatureCharacter* second =
        Wild("drake", {20, 0, 0}, [&](WildCreatureCharacter* w) { w->collectPrompt = prompt; });
    // Hidden by hand, so that showing it again at the second knock-out would be noticed.
    prompt->SetActive(false);
    squad->list[1]->SetTamed(0);
    Kill(second);
    Step(static_cast<int>(2 / kFrame), kFrame);
    EXPECT_FALSE(prompt->activeSelf()) << "the prompt shows at the first knock-out only";
}

TEST_F(WildCreatureTest, TheTamingFillFollowsThePlayersTamingAnimation) {
    GameObject* progress = GameObject::Create("Progress");
    TamingArea* area = nullptr;
    WildCreatureCharacter* wild = Wild("wolf", {20, 0, 0}, [&](WildCreatureCharacter* w) {
        area = AddTamingArea(w);
        // Both parts are handed over inside the spawn callback; after the spawn the progress
        // display is already hidden.
        area->tamingParent = progress;
        area->tamingProgress = progress->AddComponent<engine::Image>();
    });
    EXPECT_FALSE(progress->activeSelf());
    Kill(wild);
    Step(static_cast<int>(2 / kFrame), kFrame);
    engine::Ref<WildCreatureCharacter> handle = wild;
    auto* collector = GameObject::Create("Collector")->AddComponent<engine::SphereCollider>();
    area->OnTriggerEnter(collector);
    // Entering the area starts the taming at once: the bar appears and the player's component is
    // disabled before another frame has run.
    EXPECT_TRUE(progress->activeSelf());
    EXPECT_FALSE(player->enabled()) << "the player stands still while taming";
    Step(4, kFrame);  // a second of the two-second animation
    ASSERT_TRUE(handle) << "still taming";
    // The fill is updated from the stay trigger, so the test has to call it. 1 s of 2 s gives
    // about 0.5, and the tolerance is a little more than half a frame's share of 0.125.
    area->OnTriggerStay(collector);
    EXPECT_NEAR(area->tamingProgress->fillAmount(), 0.5f, 0.15f);
    EXPECT_FALSE(area->isComplete);
    // 1.75 s in, one frame short of the animation's end, so the creature must still be there.
    Step(3, kFrame);
    ASSERT_TRUE(handle);
    area->OnTriggerStay(GameObject::Create("Other")->AddComponent<engine::SphereCollider>());
    EXPECT_LT(area->tamingProgress->fillAmount(), 1) << "only the collector counts";
    Step(static_cast<int>(2 / kFrame), kFrame);
    EXPECT_FALSE(handle) << "tamed when the animation ends";
    EXPECT_TRUE(wolf->IsTamed());
}

TEST_F(WildCreatureTest, ATamedKindDiesOnceAndDisappears) {
    // Taming belongs to the kind and not to a single creature, so each "wolf" now dies for good
    // instead of being knocked out.
    wolf->SetTamed(1);
    WildCreatureCharacter* wild = Wild("wolf", {20, 0, 0});
    engine::Ref<WildCreatureCharacter> handle = wild;
    int died = 0;
    wild->onDied.Subscribe([&died] { ++died; });
    // Called directly and without a step after it, so the event has to be raised within the call.
    wild->Die();
    EXPECT_EQ(died, 1) << "Die and the death hook finish it once";
    // The body stays for a while after the death; two seconds are enough for it to be removed.
    Step(static_cast<int>(2 / kFrame), kFrame);
    EXPECT_FALSE(handle);
    EXPECT_EQ(AnalyticsLogger::CountSent("enemies_defeated"), 1);
}

TEST_F(WildCreatureTest, ChestsDropByTheirChanceAndCoinsBurstByTheLevel) {
    GameObject* chestTemplate = GameObject::Create("Chest");
    chestTemplate->SetActive(false);
    auto* chest = chestTemplate->AddComponent<TreasureChest>();
    // The chance is a percentage. Both creatures carry the same chest id, so a single entry in the
    // result means that one of the two dropped.
    for (float chance : {0.0f, 100.0f}) {
        // A kind that is not tamed would be knocked out by the blow and not finished.
        wolf->SetTamed(1);
        WildCreatureCharacter* wild = Wild("wolf", {20, 0, 0}, [&](WildCreatureCharacter* w) {
            w->treasureChestPrefab = chest;
            w->treasureChestDropChance = chance;
            w->chestID = "den.chest";
        });
        Kill(wild);
    }
    Step(1, kFrame);
    std::vector<std::string> dropped;
    // The inactive template is not among the results, so what is found are the dropped copies.
    for (TreasureChest* found : engine::Object::FindObjectsOfType<TreasureChest>())
        dropped.push_back(found->id);
    EXPECT_EQ(dropped, std::vector<std::string>{"den.chest"}) << "chance 0 never drops, 100 always";

    GameObject* coin = GameObject::Create("Coin");
    coin->SetActive(false);
    auto* meta = coin->AddComponent<CurrencyMetaDataObj>();
    meta->_currencyReference = CurrencyReference("money");
    WildCreatureCharacter* rich = Wild("wolf", {2, 0, 0}, [&](WildCreatureCharacter* w) {
        // Apart from the body, which a tamed kind without a death animation loses at once.
        auto* burst = GameObject::Create("Burst")->AddComponent<CurrencyExplosion>();
        burst->currencyPrefab = meta;
        w->coinExplosion = burst;
        w->level = 4;
    });
    // The coins need a place to fly to; their value reaches the wallet on arrival.
    player->collectibleTarget = player->transform();
    // Read before the kill, because the creature may be gone by the time the coins have landed.
    const int reward = rich->GetCoinReward();
    EXPECT_GT(reward, 0);
    Kill(rich);
    Step(static_cast<int>(6 / kFrame), kFrame);  // one pickup per frame, then its 0.9 s flight
    // The sum must match exactly: splitting the reward into coins may neither lose nor add
    // anything.
    EXPECT_DOUBLE_EQ(player->currencies->money->Amount(), reward);
}

TEST_F(WildCreatureTest, TheKillingBlowOfASquadHelperEarnsItsCreatureExperience) {
    WildCreatureCharacter* wild = Wild("wolf", {20, 0, 0}, [](WildCreatureCharacter* w) { w->level = 3; });
    // Marked as tamed after the spawn but before the kill, which is enough: the kind's state is
    // asked for when the creature falls.
    wolf->SetTamed(1);
    auto* helper = Spawn<AICharacter>("Helper", {30, 0, 0}, [](AICharacter* h) {
        h->useCurrencyInventoryModule = false;
        // The experience goes to the helper's own kind, "drake" at index 1, and not to the "wolf"
        // it defeats.
        h->currentAnimal = AnimalReference("drake");
    });
    Step(1, kFrame);
    wild->Health->TakeDamage(1, helper, DamageType::DEFAULT);
    EXPECT_FLOAT_EQ(squad->list[1]->GetExperience(), 0) << "not a killing blow";
    Kill(wild);  // no source
    EXPECT_FLOAT_EQ(squad->list[1]->GetExperience(), 0);
    // The first creature is finished, so a fresh one of the same level takes the credited blow.
    WildCreatureCharacter* other = Wild("wolf", {20, 0, 0}, [](WildCreatureCharacter* w) { w->level = 3; });
    Step(1, kFrame);
    other->Health->TakeDamage(other->Health->maxHealth * 10, helper, DamageType::DEFAULT);
    // 2 * 3 = 6. The blow was far larger than the remaining health, but only the level counts and
    // not the damage.
    EXPECT_FLOAT_EQ(squad->list[1]->GetExperience(), 6) << "2 per level of a level-3 creature";
}

TEST_F(WildCreatureTest, ABlockingScreenMakesTheCreatureIgnoreHits) {
    GameObject* prompt = GameObject::Create("Prompt");
    WildCreatureCharacter* wild =
        Wild("wolf", {20, 0, 0}, [&](WildCreatureCharacter* w) { w->prompt = prompt; });
    GameObject* notice = GameObject::Create("CaptureNotice");
    // Inactive until its panel and startHidden are set, so the screen comes up visible and counts
    // as open.
    notice->SetActive(false);
    auto* screen = notice->AddComponent<CaptureNotification>();
    screen->panel = notice;
    screen->startHidden = false;
    notice->SetActive(true);
    Step(1, kFrame);
    const double full = wild->Health->health;
    wild->Health->TakeDamage(5, nullptr, DamageType::DEFAULT);
    EXPECT_DOUBLE_EQ(wild->Health->health, full);
    // A hit that is ignored must not count as the first hit either, so the prompt stays.
    EXPECT_TRUE(prompt->activeSelf());
    // Hiding the screen's object is enough to lift the block; the same hit of 5 then lands.
    notice->SetActive(false);
    Step(1, kFrame);
    wild->Health->TakeDamage(5, nullptr, DamageType::DEFAULT);
    EXPECT_LT(wild->Health->health, full);
    EXPECT_FALSE(prompt->activeSelf()) << "the first hit hides the prompt";
}

// ---- The enemy spawner ----------------------------------------------------------------------

TEST_F(WildCreatureTest, TheSpawnerFillsItsSlotsAndADeathFreesOneForTheNext) {
    // With no spawner in the world the search gives null, so callers have to check.
    EXPECT_EQ(EnemySpawner::FindNearest({0, 0, 0}), nullptr);
    GameObject* enemyTemplate = GameObject::Create("Raider");
    // The template stays inactive, so it is no enemy itself and serves only to be copied.
    enemyTemplate->SetActive(false);
    auto* raider = enemyTemplate->AddComponent<HostileAICharacter>();
    raider->useCurrencyInventoryModule = false;
    raider->type = "raider";

    auto makeSpawner = [&](Vector3 at) {
        GameObject* object = GameObject::Create("EnemySpawner");
        // Inactive until the position, times and enemy list are set, so production starts with the
        // full settings.
        object->SetActive(false);
        object->transform()->set_position(at);
        auto* spawner = object->AddComponent<EnemySpawner>();
        spawner->type = "spawner";
        spawner->maxProduction = 2;
        spawner->timeToMaxProduction = 2;
        spawner->timeToProductionAfterHarvest = 1;
        spawner->enemies = {raider};
        object->SetActive(true);
        return spawner;
    };
    // Created first on purpose of the check below: the nearest must win by distance and not by
    // order of creation.
    EnemySpawner* far = makeSpawner({50, 0, 0});
    EnemySpawner* spawner = makeSpawner({10, 0, 0});
    EXPECT_EQ(EnemySpawner::FindNearest({0, 0, 0}), spawner);

    std::vector<HostileAICharacter*> made;
    // Subscribed before the first step, so no product is missed. The stored raw pointers do not
    // keep an enemy alive; made[0] is used while it still exists.
    spawner->onProduce.Subscribe(
        [&made](engine::Ref<HostileAICharacter> product) { made.push_back(product.get()); });
    // Two enemies take 2 s; the third second shows that production stops at the maximum.
    Step(static_cast<int>(3 / kFrame), kFrame);
    ASSERT_EQ(made.size(), 2u);
    // -1 stands for no free slot.
    EXPECT_EQ(spawner->GetFirstFreeSlot(), -1);
    EXPECT_EQ(made[0]->transform()->position(), Vector3(10, 0, 0));
    Kill(made[0]);
    // No frame is stepped in between: the slot is given back by the death itself, not when the
    // body disappears.
    EXPECT_EQ(spawner->GetFirstFreeSlot(), 0) << "the dead enemy's slot is free";
    // Only one slot is free, so the pause of 1 s is followed by exactly one new enemy, although
    // there is time for more.
    Step(static_cast<int>(3 / kFrame), kFrame);
    EXPECT_EQ(made.size(), 3u) << "a new one after the pause";
    engine::Object::DestroyImmediate(far->gameObject());
}

}  // namespace
