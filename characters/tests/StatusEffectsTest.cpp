/*
 * Applies timed status effects to a plain character and checks them through the start and end
 * events that the fixture records as text. Effects are told apart by type and source key, while
 * the events are raised per type, so several sources of one type share one start and one end. Time
 * moves only when a test calls Wait, which makes each end fall at a known frame. The last tests
 * turn to the health component that owns the effects: healing, clamping and invincibility.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterFixture.h"

namespace {

using Effect = StatusEffects::Type;

class StatusEffectsTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        body = Spawn<CharacterBase>("Body", {}, [](CharacterBase* c) { c->useCurrencyInventoryModule = false; });
        effects = &body->Health->affects;
        effects->onEffectStarted.Subscribe([this](Effect t) { events.push_back("start " + std::to_string(int(t))); });
        effects->onEffectEnded.Subscribe([this](Effect t) { events.push_back("end " + std::to_string(int(t))); });
    }
    // Seconds of real time in whole frames.
    void Wait(float seconds) { Step(static_cast<int>(seconds / kFrame), kFrame); }

    CharacterBase* body = nullptr;
    StatusEffects* effects = nullptr;
    std::vector<std::string> events;
};

TEST_F(StatusEffectsTest, EachTypeStartsAndEndsOnceWhateverItsSources) {
    effects->Apply(nullptr, Effect::ICED, 1, 3, "a");
    effects->Apply(nullptr, Effect::ICED, 2, 5, "b");
    EXPECT_EQ(events, (std::vector<std::string>{"start 0"}));
    EXPECT_DOUBLE_EQ(effects->GetHighestValue(Effect::ICED), 5);
    EXPECT_DOUBLE_EQ(effects->GetLowestValue(Effect::ICED), 3);
    EXPECT_DOUBLE_EQ(effects->GetHighestValue(Effect::STUNNED), 0);

    // "a" ended at 1 s, but "b" lasts until 2 s and keeps the type alive, so no end is reported
    // yet.
    Wait(1.25f);
    EXPECT_FALSE(effects->Has(Effect::ICED, "a"));
    EXPECT_TRUE(effects->Has(Effect::ICED, "b"));
    EXPECT_EQ(events.size(), 1u);
    Wait(1);
    EXPECT_EQ(events, (std::vector<std::string>{"start 0", "end 0"}));
}

TEST_F(StatusEffectsTest, ReapplyingMovesTheEndAndKeepsTheValue) {
    effects->Apply(nullptr, Effect::WEAKENED, 1, 20, "a");
    Wait(0.75f);
    // Applied again at 0.75 s, the effect now ends at 1.75 s instead of 1 s. The checks fall at
    // 1.25 s and 2 s, on either side of the new end. The new value 90 is ignored.
    effects->Apply(nullptr, Effect::WEAKENED, 1, 90, "a");
    EXPECT_DOUBLE_EQ(effects->GetHighestValue(Effect::WEAKENED), 20);
    Wait(0.5f);
    EXPECT_TRUE(effects->Has(Effect::WEAKENED)) << "the first end was cancelled";
    Wait(0.75f);
    EXPECT_FALSE(effects->Has(Effect::WEAKENED));
}

TEST_F(StatusEffectsTest, ARemovedEffectsOldEndCannotCutShortItsSuccessor) {
    struct Case {
        const char* how;
        void (*remove)(StatusEffects&);
    };
    // In each round the first effect would end at 1 s. It is removed at 0.5 s and its successor
    // runs until 2.5 s, so the checks at 1.5 s and 2.75 s tell a leftover end from the real one.
    for (const Case& c : {Case{"Remove", [](StatusEffects& e) { e.Remove(Effect::STUNNED, "a"); }},
                          Case{"RemoveFirst", [](StatusEffects& e) { e.RemoveFirst(Effect::STUNNED); }},
                          Case{"ClearAll", [](StatusEffects& e) { e.ClearAll(); }}}) {
        effects->Apply(nullptr, Effect::STUNNED, 1, 0, "a");
        Wait(0.5f);
        c.remove(*effects);
        effects->Apply(nullptr, Effect::STUNNED, 2, 0, "a");
        Wait(1);  // the first effect's end would fall here
        EXPECT_TRUE(effects->Has(Effect::STUNNED)) << c.how;
        Wait(1.25f);
        EXPECT_FALSE(effects->Has(Effect::STUNNED)) << c.how;
    }
}

TEST_F(StatusEffectsTest, ClearAllEndsEveryTypeOnce) {
    effects->Apply(nullptr, Effect::ICED, 5, 1, "a");
    effects->Apply(nullptr, Effect::ICED, 5, 1, "b");
    effects->Apply(nullptr, Effect::SLOWED, 5, 0.5, "a");
    events.clear();
    effects->ClearAll();
    // ICED is 0 and SLOWED is 4; the two ICED sources give a single end.
    EXPECT_EQ(events, (std::vector<std::string>{"end 0", "end 4"}));
    EXPECT_TRUE(effects->affectors().empty());
    EXPECT_FALSE(effects->Remove(Effect::ICED, "a"));
}

TEST_F(StatusEffectsTest, HealingToTheMaximumReportsAFullBody) {
    HealthComponent* health = body->Health.get();
    int full = 0;
    health->onFullyHealed.Subscribe([&] { ++full; });
    health->SetHealth(40);
    // 40 + 30 = 70, still below the maximum of 100, so nothing is reported.
    health->Heal(30);
    EXPECT_EQ(full, 0);
    health->Heal(1000);
    EXPECT_DOUBLE_EQ(health->health, 100);
    EXPECT_EQ(full, 1);
    health->Heal(5);
    EXPECT_EQ(full, 2) << "a full body healed again reports again";

    health->SetHealth(-5);
    EXPECT_DOUBLE_EQ(health->health, 0);
    EXPECT_TRUE(health->IsDead());
    // With a maximum of zero the fraction has no meaningful quotient; it must come out as 0.
    health->SetMaxHealth(0, false);
    EXPECT_FLOAT_EQ(health->GetHealthFraction(), 0);
}

TEST_F(StatusEffectsTest, InvincibleBodiesRefuseHits) {
    body->Health->isInvincible = true;
    int hits = 0;
    body->Health->onTakeDamage.Subscribe([&](double, CharacterBase*) { ++hits; });
    // The refusal shows in the return value, and the damage event is not raised either.
    EXPECT_FALSE(body->Health->TakeDamage(500, nullptr));
    EXPECT_DOUBLE_EQ(body->Health->health, 100);
    EXPECT_EQ(hits, 0);
}

}  // namespace
