// Items and weapons: the saved form and its key order, display names and rarity values, rolls,
// the level damage and its elemental parts, and the attack's hit and finish.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CharacterFixture.h"
#include "characters/character/AICharacterBase.h"
#include "characters/combat/Damage.h"
#include "characters/items/Item.h"
#include "characters/items/Weapon.h"
#include "engine/core/GameObject.h"
#include "progression/stats/Stat.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Vanto::Stats::Stat;

// An item registry with a plain "gem" (value 3), an equipable "ring", and a weapon "sword" named
// Blade (value 12) with a craft range for "damage"; the balance settings give
// floor(10 + 2^sqrt(level)).
class ItemTest : public CharacterFixture {
protected:
    // The definitions are entered while the database object is inactive, so the list is complete
    // when the database becomes active and the tests start looking items up by id.
    void SetUp() override {
        CharacterFixture::SetUp();
        damage = engine::ScriptableObject::CreateInstance<Stat>();
        damage->type = "damage";
        GameObject* host = GameObject::Create("ItemDatabase");
        host->SetActive(false);
        database = host->AddComponent<ItemDatabase>();
        gem = Define<Item>("gem", "Gem", 3);
        ring = Define<EquipableItem>("ring", "Ring", 5);
        sword = Define<Weapon>("sword", "Blade", 12);
        // Both ends of the range are 1.2, which takes chance out of the roll and lets the tests
        // expect exact values.
        sword->craftStats.push_back({damage, 1.2, 1.2, 1});
        host->SetActive(true);
        preset->animations.push_back({"Punch", "Chop", 1, {}, -1});
    }

    template <class T>
    T* Define(const std::string& id, const std::string& shownName, double worth) {
        // Fills in a definition of the given type and lists it. Tests keep the returned pointer
        // and may edit the definition, as the craft range and level changes below do.
        T* item = engine::ScriptableObject::CreateInstance<T>();
        item->type = id;
        item->name = shownName;
        item->value = worth;
        database->list.push_back(item);
        return item;
    }

    // A wielder holding a copy of the sword, and a target within reach.
    Weapon* Armed(Weapon::DamageTiming timing) {
        // Both characters are hostile AI characters one unit apart, which is within reach when the
        // distance check is on. The target's 1000 health outlasts the few hits of 11 dealt to it.
        wielder = Spawn<HostileAICharacter>("Wielder", {}, [](HostileAICharacter* h) {
            h->useCurrencyInventoryModule = false;
            h->useCharacterEquipmentModule = true;
        });
        target = Spawn<HostileAICharacter>("Target", {0, 0, 1}, [](HostileAICharacter* h) {
            h->useCurrencyInventoryModule = false;
            h->baseHealth = 1000;
        });
        // The timing and delay are set on a created copy, so the shared sword definition keeps its
        // own values.
        auto* copy = dynamic_cast<Weapon*>(ItemDatabase::Create("sword"));
        copy->damageTiming = timing;
        copy->delayAfterAttackFinished = 0.5f;
        wielder->equipment->Equip("weapon", copy);
        return copy;
    }
    // Damage taken so far, summed over all hits since the spawn, so a second hit of 11 reads as
    // 22.
    double Lost() const { return target->Health->maxHealth - target->Health->health; }

    Stat* damage = nullptr;
    ItemDatabase* database = nullptr;
    Item* gem = nullptr;
    EquipableItem* ring = nullptr;
    Weapon* sword = nullptr;
    HostileAICharacter* wielder = nullptr;
    HostileAICharacter* target = nullptr;
};

TEST_F(ItemTest, TheSavedFormKeepsItsKeyOrderAndLoadsBack) {
    auto* copy = dynamic_cast<Weapon*>(ItemDatabase::Create("sword"));
    ASSERT_NE(copy, nullptr);
    copy->level = 3;
    copy->rarity = EquipableItem::Rarity::Unique;
    copy->bakedStats.AddById("damage", 4, false);
    // Comparing the dumped text also fixes the key order, which comparing parsed objects might
    // not. Rarity is saved as its number, 2 for Unique, and a plain item writes only its id and
    // value.
    EXPECT_EQ(copy->SaveToJson().dump(),
              R"({"id":"sword","value":12.0,"level":3,"rarity":2,"stats":[{"stat":"damage","value":4.0}]})");
    EXPECT_EQ(ItemDatabase::Create("gem")->SaveToJson().dump(), R"({"id":"gem","value":3.0})");

    // Without "value" the definition's value stays; the baked stats reach `stats` only on a rebuild.
    auto* loaded = dynamic_cast<EquipableItem*>(ItemDatabase::InstantiateById("sword"));
    loaded->LoadFromJson(nlohmann::ordered_json::parse(
        R"({"id":"sword","level":7,"rarity":3,"stats":[{"stat":"damage","value":6}]})"));
    EXPECT_DOUBLE_EQ(loaded->value, 12);
    EXPECT_EQ(loaded->level, 7);
    EXPECT_EQ(loaded->GetDisplayName(), "Epic Blade");
    EXPECT_FALSE(loaded->stats.Has("damage"));
    // The level is already 7 from loading; setting it again still rebuilds the stats, and that
    // brings in the baked 6.
    loaded->SetLevel(7);
    EXPECT_DOUBLE_EQ(loaded->stats.GetValue("damage"), 6);
    EXPECT_EQ(sword->level, 0) << "the definition is never changed";

    EXPECT_EQ(ItemDatabase::Create("nothing"), nullptr) << "an unknown id is logged, not a crash";
}

TEST_F(ItemTest, DisplayNamesRarityValuesAndTypes) {
    struct Case {
        int rarity;
        const char* shown;
        int worth;
    };
    // 4 and -1 lie outside the named rarities: they must give the bare name and a worth of 0
    // instead of failing. The worth depends on rarity alone; the ring's own value of 5 plays no
    // part.
    for (const Case& c : std::vector<Case>{{0, "Ring", 50}, {1, "Rare Ring", 70}, {2, "Unique Ring", 90},
                                           {3, "Epic Ring", 100}, {4, "Ring", 0}, {-1, "Ring", 0}}) {
        ring->rarity = static_cast<EquipableItem::Rarity>(c.rarity);
        EXPECT_EQ(ring->GetDisplayName(), c.shown) << c.rarity;
        EXPECT_EQ(ring->GetRarityValue(), c.worth) << c.rarity;
        EXPECT_EQ(EquipableItem::GetRarityValueOf(c.rarity), c.worth) << c.rarity;
    }
    EXPECT_EQ(gem->GetTypeText(), "Item");
    EXPECT_EQ(ring->GetTypeText(), "Item") << "a plain equipable item sorts as an item";
    EXPECT_EQ(sword->GetTypeText(), "Weapon");
    // The lookup yields a broad category: an EquipableItem reports Item, while a Weapon reports
    // its own type.
    EXPECT_EQ(ring->GetItemType(), engine::TypeRegistry::Find<Item>());
    EXPECT_EQ(sword->GetItemType(), engine::TypeRegistry::Find<Weapon>());
}

TEST_F(ItemTest, RollsBakeCeiledScaledCraftStats) {
    ItemRollOptions none;
    auto* unscaled = dynamic_cast<EquipableItem*>(ItemDatabase::Create("sword", &none));
    EXPECT_FALSE(unscaled->stats.Has("damage")) << "the default multiplier 0 rolls every stat to nothing";

    ItemRollOptions doubled;
    doubled.statMultiplier = 2;
    auto* rolled = dynamic_cast<EquipableItem*>(ItemDatabase::Create("sword", &doubled));
    // The order of the steps shows in the result: ceiling first gives 2 and then 4, whereas
    // doubling first would give 2.4 and then 3.
    EXPECT_DOUBLE_EQ(rolled->stats.GetValue("damage"), 4) << "1.2 ceils to 2, times 2";
    rolled->Roll(&doubled);
    EXPECT_DOUBLE_EQ(rolled->stats.GetValue("damage"), 8) << "a second roll adds to the first";
    // Null options are accepted, and the item comes out with Standard rarity.
    rolled->Roll(nullptr);
    EXPECT_EQ(rolled->rarity, EquipableItem::Rarity::Standard);

    // Every roll from this range is negative, so neither the ceiling nor the doubling can bring it
    // above 0. The definition is edited here, and the next Create picks up the new range.
    sword->craftStats = {{damage, -3, -1, 1}};
    EXPECT_FALSE(ItemDatabase::Create("sword", &doubled)->SaveToJson()["stats"].size())
        << "a range below 0 adds nothing";

    ring->dynamicStats = {damage};
    EXPECT_EQ(ring->GetDynamicStats().Count(), 0);
}

TEST_F(ItemTest, DamageGrowsWithTheLevelAndTakesElementalPartsFromStats) {
    struct Case {
        int level;
        double amount;
    };
    // floor(10 + 2^sqrt(level)) in single precision
    for (const Case& c : std::vector<Case>{{0, 11}, {1, 12}, {2, 12}, {4, 14}, {9, 18}, {16, 26}}) {
        sword->level = c.level;
        EXPECT_DOUBLE_EQ(sword->CreateDamage(nullptr).amount, c.amount) << "level " << c.level;
    }
    // Back to level 0, so the base amount is 11 and the elemental parts can be checked against it:
    // a fire stat of 50 gives 11 * 1.5 = 16.5, and the explosion takes the full 11.
    sword->level = 0;
    Vanto::Stats::StatCollection stats;
    stats.AddById("ice.damage", 5, false);
    stats.AddById("fire.damage", 50, false);
    stats.AddById("explosive.damage", 1, false);
    const Damage hit = sword->CreateDamage(&stats);
    EXPECT_DOUBLE_EQ(hit.iceValue, 5);
    EXPECT_FLOAT_EQ(hit.iceDuration, 3);
    EXPECT_FLOAT_EQ(hit.fireDuration, 2);
    EXPECT_DOUBLE_EQ(hit.fireDamage, 11 * 1.5);
    EXPECT_FLOAT_EQ(hit.explosionRadius, 1.5f);
    EXPECT_DOUBLE_EQ(hit.explosionDamage, 11) << "no \"damage.explosive\": multiplier 1";
    // Null stats are allowed and leave the hit without an explosion.
    EXPECT_DOUBLE_EQ(sword->CreateDamage(nullptr).explosionRadius, 0);
}

TEST_F(ItemTest, AnAnimatedAttackHitsOncePerPlayAndFinishesAfterItsDelay) {
    Weapon* weapon = Armed(Weapon::DamageTiming::FROM_ANIMATION);
    Step(1, kFrame);
    int finished = 0;
    weapon->Attack(target, [&finished] { ++finished; }, false);
    EXPECT_DOUBLE_EQ(Lost(), 0) << "the hit waits for the animation";
    // The hit and finish events are raised by hand here, standing in for those of a clip. The
    // first hit event deals 11; repeats within the same play must be ignored.
    wielder->animation->OnAnimationHit();
    EXPECT_DOUBLE_EQ(Lost(), 11);
    wielder->animation->OnAnimationHit();
    Step(5, kFrame);  // the clip ends (1 s), then the 0.5 s wait
    EXPECT_DOUBLE_EQ(Lost(), 11) << "neither a second hit event nor the finish hits again";
    wielder->animation->OnAnimationFinished();
    EXPECT_DOUBLE_EQ(Lost(), 11) << "a stray finish after the play hits nothing";
    // The callback is counted rather than flagged, so the stray finish above would show up as a
    // second call.
    Step(2, kFrame);
    EXPECT_EQ(finished, 1);

    // A clip without a hit event: the finish lands the hit.
    weapon->Attack(target, nullptr, false);
    Step(5, kFrame);
    EXPECT_DOUBLE_EQ(Lost(), 22);
}

TEST_F(ItemTest, AnAttackWithoutATargetStillPlaysAndFinishes) {
    Weapon* weapon = Armed(Weapon::DamageTiming::INSTANT);
    Step(1, kFrame);
    int finished = 0;
    // With no target there is nothing to hit, yet the callback must still come, or a caller
    // waiting for the attack to end would wait forever.
    weapon->Attack(nullptr, [&finished] { ++finished; }, false);
    Step(1, kFrame);
    EXPECT_EQ(finished, 0) << "the wait after the attack is 0.5 s";
    Step(2, kFrame);
    EXPECT_EQ(finished, 1);
    EXPECT_DOUBLE_EQ(Lost(), 0);

    // Out of reach with the distance check: the attack goes on without a target.
    target->transform()->set_position({0, 0, 5});
    // The last argument turns on the distance check. The target, now 5 units away, is dropped from
    // the attack, but the callback still raises the count to 2.
    weapon->Attack(target, [&finished] { ++finished; }, true);
    Step(3, kFrame);
    EXPECT_EQ(finished, 2);
    EXPECT_DOUBLE_EQ(Lost(), 0);
    // The target is still 5 units away; with the check off it is hit all the same, and before any
    // frame is stepped.
    weapon->Attack(target, nullptr, false);
    EXPECT_DOUBLE_EQ(Lost(), 11) << "an instant weapon hits at once";
}

}  // namespace
