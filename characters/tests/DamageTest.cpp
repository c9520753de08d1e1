/*
 * Deals hits from one character to another and checks what they do to health, status effects,
 * floating texts and events. Attacker bonuses go in as stats on its equipment, a fresh Damage is
 * passed to Damage::Deal, and the loss is read back as maximum minus current health. Deal marks
 * the instance it was given, so a second hit needs a second instance. Burns and stuns play out
 * over time, and those tests advance the clock with Step, where kFrame is a quarter of a second.
 * Chances are set to 100 or left out, which keeps the results free of luck.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CharacterFixture.h"
#include "LogCapture.h"
#include "characters/combat/Damage.h"
#include "characters/settings/GameSettings.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "engine/time/Time.h"
#include "foundation/effects/FXManager.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Effect = StatusEffects::Type;

struct Shown {
    std::string text;
    // World position of the label that carries the text, not of the text component, which sits on
    // a child.
    Vector3 position;
};

class DamageTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        attacker = Spawn<CharacterBase>("Attacker", {0, 0, 0}, [](CharacterBase* c) {
            // Give writes into the equipment's stats, so the attacker cannot do without this
            // module.
            c->useCharacterEquipmentModule = true;
            c->useCurrencyInventoryModule = false;
        });
        target = Spawn<CharacterBase>("Target", {2, 0, 0}, [](CharacterBase* c) {
            c->useCurrencyInventoryModule = false;
            // Far above the largest hit in these tests (140), so a loss is never cut short by
            // death unless a test lowers the maximum itself.
            c->baseHealth = 1000;
        });
    }

    // An effects manager whose floating texts are labels made afresh for every text.
    void ShowTexts() {
        engine::testing::LogCapture quiet;  // the entries left unauthored complain once
        GameObject* host = GameObject::Create("FX");
        // Kept inactive until the prefab and creation mode are set, so the manager wakes with its
        // fields filled.
        host->SetActive(false);
        auto* manager = host->AddComponent<FXManager>();
        GameObject* label = GameObject::Create("Number");
        // The template's own text stays empty, and Texts() skips empty texts, so the template is
        // not counted as a shown number.
        label->SetActive(false);
        GameObject* text = GameObject::Create("Label");
        text->transform()->SetParent(label->transform());
        text->AddComponent<engine::Text>();
        manager->floatingText.prefab = label;
        manager->floatingText.creationMode = FXManager::CreationMode::INSTANTIATE;
        host->SetActive(true);
    }
    // Collects the non-empty texts of the scene. Callers look them up by their words and don't
    // rely on the order.
    static std::vector<Shown> Texts() {
        std::vector<Shown> shown;
        for (auto* text : engine::Object::FindObjectsOfType<engine::Text>())
            if (!text->text().empty()) shown.push_back({text->text(), text->transform()->parent()->position()});
        return shown;
    }
    // Does not clear what was there before; a test that changes stats between hits calls Clear
    // first.
    void Give(const std::vector<std::pair<std::string, double>>& stats) {
        for (const auto& [id, value] : stats) SetStat(attacker->equipment->stats, id, value);
    }
    // Measured against the current maximum, so RefillHealth brings it back to 0. After a kill it
    // gives the maximum, not the size of the hit.
    double Lost() const { return target->Health->maxHealth - target->Health->health; }

    CharacterBase* attacker = nullptr;
    CharacterBase* target = nullptr;
};

TEST_F(DamageTest, AttackerStatsShapeTheHit) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, double>> stats;
        double amount;
        double lost;
        bool critical;
    };
    // The base critical factor is 10, and critical.damage raises it by its percentage: 10 * 1.5 =
    // 15, so 2 becomes 30. Double damage multiplies the result again: 7 * 10 * 2 = 140. Without a
    // critical it still doubles, 7 to 14, but the result is not flagged critical.
    const std::vector<Case> cases = {
        {"plain", {}, 7, 7, false},
        {"critical at 100% with no extra damage is ten times", {{"critical.chance", 100}}, 7, 70, true},
        {"critical damage 50% raises the factor to 15",
         {{"critical.chance", 100}, {"critical.damage", 50}},
         2,
         30,
         true},
        {"double damage on top", {{"critical.chance", 100}, {"double.damage.chance", 100}}, 7, 140, true},
        {"double damage alone", {{"double.damage.chance", 100}}, 7, 14, false},
        {"no critical chance never crits", {{"critical.damage", 300}}, 7, 7, false},
    };
    for (const Case& c : cases) {
        // Without this the stats of the previous row would carry over into this one.
        attacker->equipment->stats.Clear(false);
        Give(c.stats);
        target->Health->RefillHealth();
        Damage hit(c.amount);
        const DamageResult result = Damage::Deal(attacker, hit, {}, target->Health.get());
        EXPECT_DOUBLE_EQ(Lost(), c.lost) << c.name;
        EXPECT_EQ(result.isCritical, c.critical) << c.name;
        EXPECT_TRUE(hit.dealt) << c.name;
    }
}

TEST_F(DamageTest, CriticalAndDoubleTextsStackAboveTheNumber) {
    ShowTexts();
    Give({{"critical.chance", 100}, {"double.damage.chance", 100}});
    Damage hit(7);
    Damage::Deal(attacker, hit, {}, target->Health.get());

    const Vector3 numbers = target->GetOverheadPosition();
    std::vector<Shown> shown = Texts();
    ASSERT_EQ(shown.size(), 3u);
    // Looks a text up by its words. A missing text is recorded as a failure and yields zero, so
    // the remaining comparisons still run.
    auto at = [&](const std::string& text) {
        for (const Shown& s : shown)
            if (s.text == text) return s.position;
        ADD_FAILURE() << "no text " << text;
        return Vector3::zero;
    };
    EXPECT_EQ(at("CRITICAL HIT"), numbers + Vector3(0, 0.5f, 0));
    EXPECT_EQ(at("DOUBLE DPS"), numbers + Vector3(0, 1, 0));
    EXPECT_EQ(at("140"), numbers);
}

// The special texts stack from the bottom: with no critical text to take the first half unit, the
// double text moves down from 1 to 0.5.
TEST_F(DamageTest, DoubleDamageAloneShowsItsTextHalfAUnitUp) {
    ShowTexts();
    Give({{"double.damage.chance", 100}});
    Damage hit(7);
    hit.canCrit = false;
    Damage::Deal(attacker, hit, {}, target->Health.get());
    // Counted because the loop alone would pass if the text never appeared.
    int found = 0;
    for (const Shown& s : Texts()) {
        if (s.text != "DOUBLE DPS") continue;
        ++found;
        EXPECT_EQ(s.position, target->GetOverheadPosition() + Vector3(0, 0.5f, 0));
    }
    EXPECT_EQ(found, 1);
}

// Half of the base 10 comes back, 50 + 5 = 55, while the target loses the critical 100. Stealing
// from the critical amount would have healed 50.
TEST_F(DamageTest, LifeStealHealsByTheAmountBeforeCriticals) {
    Give({{"life.steal", 50}, {"critical.chance", 100}});
    // Lowered first so that the heal has room below the maximum.
    attacker->Health->SetHealth(50);
    Damage hit(10);
    Damage::Deal(attacker, hit, {}, target->Health.get());
    EXPECT_DOUBLE_EQ(attacker->Health->health, 55);
    EXPECT_DOUBLE_EQ(Lost(), 100);
}

// The 40 wins and the 20 is ignored: 10 * (1 - 0.4) = 6. Adding the two would leave 4.
TEST_F(DamageTest, AWeakenedAttackerDealsLessByItsStrongestEffect) {
    // Different source ids keep the two effects side by side; the stun test shows that a repeat
    // from one source renews its effect instead.
    attacker->Health->affects.Apply(nullptr, Effect::WEAKENED, 5, 20, "a");
    attacker->Health->affects.Apply(nullptr, Effect::WEAKENED, 5, 40, "b");
    Damage hit(10);
    Damage::Deal(attacker, hit, {}, target->Health.get());
    EXPECT_DOUBLE_EQ(Lost(), 6);
}

TEST_F(DamageTest, StunAndWeakenLandOnTheTarget) {
    Give({{"stun.chance", 100}, {"weaken", 30}});
    Damage first(1);
    Damage::Deal(attacker, first, {}, target->Health.get());
    EXPECT_TRUE(target->Health->affects.Has(Effect::STUNNED, "weapon"));
    EXPECT_DOUBLE_EQ(target->Health->affects.GetHighestValue(Effect::WEAKENED), 30);

    Step(4, kFrame);  // one second later the same source stuns again: one effect, a later end
    const float secondHit = engine::Time::time();
    Damage second(1);
    Damage::Deal(attacker, second, {}, target->Health.get());
    // One stun and one weakening after two hits: the second hit renewed both entries and added
    // none.
    ASSERT_EQ(target->Health->affects.affectors().size(), 2u);
    for (const auto& affector : target->Health->affects.affectors()) {
        if (affector.affect == Effect::STUNNED) {
            EXPECT_FLOAT_EQ(affector.expiry, secondHit + 2);
        }
    }

    // This is 2.25 s after the first hit, past the end of a two-second stun, so the target is
    // still stunned thanks to the renewal alone. Four more frames pass the new end as well.
    Step(5, kFrame);  // 1.25 s after the second hit: still stunned
    EXPECT_TRUE(target->Health->affects.Has(Effect::STUNNED));
    Step(4, kFrame);
    EXPECT_FALSE(target->Health->affects.Has(Effect::STUNNED));
}

TEST_F(DamageTest, ADealtInstanceIsRefused) {
    engine::testing::LogCapture log;
    Damage hit(10);
    Damage::Deal(attacker, hit, {}, target->Health.get());
    // The instance already carries its dealt mark, so this call logs an error, takes no health and
    // returns an empty result.
    const DamageResult again = Damage::Deal(attacker, hit, {}, target->Health.get());
    EXPECT_DOUBLE_EQ(Lost(), 10);
    EXPECT_TRUE(again.killed.empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "You are re-using a Damage() instance, this is not recommended and the damage is not "
                             "being dealt!"));
}

TEST_F(DamageTest, AKillIsReportedOnceAndLaterHitsAreRefused) {
    target->Health->SetMaxHealth(20, true);
    std::vector<std::string> events;
    target->Health->onValueChanged.Subscribe([&] { events.push_back("changed"); });
    target->Health->onTakeDamage.Subscribe([&](double amount, CharacterBase* source) {
        // The cast drops the decimals that to_string would print for a double.
        events.push_back("took " + std::to_string(static_cast<int>(amount)) + (source == attacker ? " from attacker" : ""));
    });
    target->Health->onDeath.Subscribe([&] { events.push_back("death"); });

    Damage hit(30);
    const DamageResult result = Damage::Deal(attacker, hit, {}, target->Health.get());
    EXPECT_DOUBLE_EQ(target->Health->health, 0);
    // Health is already changed when the damage event fires, and death comes last. The event
    // carries the full 30 although just 20 health was left.
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "took 30 from attacker", "death"}));
    ASSERT_EQ(result.killed.size(), 1u);
    EXPECT_EQ(result.killed[0], target->Health.get());
    EXPECT_TRUE(target->IsDead());

    events.clear();
    // A dead character refuses damage: the call returns false and raises none of the three events.
    EXPECT_FALSE(target->Health->TakeDamage(5, attacker));
    EXPECT_TRUE(events.empty());
}

// fireDamage is a rate per second paid out in half-second ticks: 10 gives 5 a tick, and 2 s give 4
// ticks. The second burn adds its 1 s as 2 more ticks at the old strength, 30 in total; its 40 is
// not used.
TEST_F(DamageTest, FireBurnsInTicksAndASecondBurnOfTheSourceAddsTicks) {
    Damage fire(0);
    fire.fireDamage = 10;
    fire.fireDuration = 2;
    Damage::Deal(attacker, fire, {}, target->Health.get());
    EXPECT_TRUE(target->Health->affects.Has(Effect::ON_FIRE));
    Step(2, kFrame);  // 0.5 s: the first tick of 5
    EXPECT_DOUBLE_EQ(Lost(), 5);

    Damage hotter(0);  // a stronger burn of the same source only lengthens the first one
    hotter.fireDamage = 40;
    hotter.fireDuration = 1;
    Damage::Deal(attacker, hotter, {}, target->Health.get());
    // Ten seconds, well past the five ticks that remain.
    Step(40, kFrame);
    EXPECT_DOUBLE_EQ(Lost(), 5 * (4 + 2));
    EXPECT_FALSE(target->Health->affects.Has(Effect::ON_FIRE));
}

TEST_F(DamageTest, RemovingTheFireEndsItsBurn) {
    Damage fire(0);
    fire.fireDamage = 10;
    fire.fireDuration = 2;
    Damage::Deal(attacker, fire, {}, target->Health.get());
    Step(2, kFrame);
    EXPECT_TRUE(target->Health->affects.Remove(Effect::ON_FIRE, "weapon"));
    // Five seconds would have covered the three remaining ticks, so a loss still at 5 shows that
    // the burn stopped with its effect.
    Step(20, kFrame);
    EXPECT_DOUBLE_EQ(Lost(), 5);
}

TEST_F(DamageTest, TheAreaHitsLivingBodiesStrictlyInsideButNotTheAttacker) {
    GameSettings::instance()->layerHitbox = 3;
    auto hitbox = [](CharacterBase* c) {
        auto* collider = c->gameObject()->AddComponent<engine::SphereCollider>();
        collider->set_radius(0.5f);
        c->gameObject()->set_layer(3);
    };
    CharacterBase* near = Spawn<CharacterBase>("Near", {1, 0, 0}, [](CharacterBase* c) { c->useCurrencyInventoryModule = false; });
    // Exactly on the radius. Its collider reaches in to 2.5, yet it is spared, so the collider's
    // surface does not decide who is hit.
    CharacterBase* edge = Spawn<CharacterBase>("Edge", {3, 0, 0}, [](CharacterBase* c) { c->useCurrencyInventoryModule = false; });
    CharacterBase* otherLayer =
        Spawn<CharacterBase>("Other", {1, 0, 1}, [](CharacterBase* c) { c->useCurrencyInventoryModule = false; });
    // The attacker gets a hitbox too, so it is spared for being the attacker and not for lacking a
    // collider.
    for (CharacterBase* c : {attacker, near, edge, target}) hitbox(c);
    // About 1.41 units away and with a collider, but not moved to the hitbox layer, so the layer
    // alone keeps it out.
    otherLayer->gameObject()->AddComponent<engine::SphereCollider>();
    Step();

    Damage blast(0);
    blast.explosionRadius = 3;
    blast.explosionDamage = 15;
    // A fraction, where 1 is certain, unlike the stat chances that run to 100.
    blast.explosionChance = 1;
    const DamageResult result = Damage::Deal(attacker, blast, {0, 0, 0}, nullptr);
    EXPECT_DOUBLE_EQ(near->Health->health, near->Health->maxHealth - 15);
    EXPECT_DOUBLE_EQ(Lost(), 15) << "the target at 2 units is inside";
    EXPECT_DOUBLE_EQ(edge->Health->health, edge->Health->maxHealth) << "3 units is not strictly inside";
    EXPECT_DOUBLE_EQ(otherLayer->Health->health, otherLayer->Health->maxHealth);
    EXPECT_DOUBLE_EQ(attacker->Health->health, attacker->Health->maxHealth);
    EXPECT_TRUE(result.killed.empty());
}

TEST_F(DamageTest, StatsSetMaximumHealthAndSpeed) {
    struct Case {
        std::vector<std::pair<std::string, double>> stats;
        double maxHealth;
        double damage;
        float speedBoost;
    };
    // Flat bonuses are added before percentages: (100 + 50) * 1.2 = 180 health and 10 * 1.5 = 15
    // damage. A speed boost of 40 becomes the factor 1.4.
    for (const Case& c : {
             Case{{}, 100, 0, 1},
             Case{{{"health", 50}, {"health.boost", 20}}, 180, 0, 1},
             Case{{{"damage", 10}, {"damage.boost", 50}}, 100, 15, 1},
             Case{{{"speed.boost", 40}}, 100, 0, 1.4f},
         }) {
        attacker->equipment->stats.Clear(false);
        // Nearly empty, so that the refill shows even in the row that leaves the maximum at 100.
        attacker->Health->SetHealth(1);
        Give(c.stats);
        attacker->RefreshStats();
        EXPECT_DOUBLE_EQ(attacker->Health->maxHealth, c.maxHealth);
        EXPECT_DOUBLE_EQ(attacker->Health->health, c.maxHealth) << "every refresh refills";
        EXPECT_DOUBLE_EQ(attacker->GetStats().GetValue("damage"), c.damage);
        EXPECT_FLOAT_EQ(attacker->speedBoost, c.speedBoost);
    }
}

// No RefreshStats call here: the change to the equipment's stats reaches the character by itself.
TEST_F(DamageTest, AStatChangeRefillsHealthToTheNewMaximum) {
    attacker->Health->SetHealth(10);
    SetStat(attacker->equipment->stats, "health", 50);
    EXPECT_DOUBLE_EQ(attacker->Health->maxHealth, 150);
    EXPECT_DOUBLE_EQ(attacker->Health->health, 150);
}

// Slow values are factors, not percentages, and the smallest one counts: 0.5 * 5 * 1.4 = 3.5.
// Multiplying both slows would give 2.8.
TEST_F(DamageTest, SlowedSpeedTakesTheLowestSlowOverBoosts) {
    Give({{"speed.boost", 40}});
    attacker->Health->affects.Apply(nullptr, Effect::SLOWED, 10, 0.5, "mud");
    attacker->Health->affects.Apply(nullptr, Effect::SLOWED, 10, 0.8, "web");
    EXPECT_FLOAT_EQ(attacker->GetMoveSpeed(), 0.5f * 5 * 1 * 1.4f);
}

}  // namespace
