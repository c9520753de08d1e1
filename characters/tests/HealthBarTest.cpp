/*
 * Checks that a health bar binds to a health object, either found above it in the hierarchy or
 * handed over by code, and mirrors it in a slider and two texts. MakeBar builds the bar on an
 * inactive object, activates it and steps one frame. The tests then damage bodies and read the bar
 * with no further frame, so each update has to arrive with the damage itself.
 */
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "characters/combat/HealthBar.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

namespace {

using engine::GameObject;

class HealthBarTest : public CharacterFixture {
protected:
    HealthBar* MakeBar(engine::Transform* parent, HealthBar::BindMode mode) {
        GameObject* object = GameObject::Create("Bar");
        // Inactive until the parent, mode, slider and texts are set, so that activation finds a
        // complete bar and, for FIND_IN_PARENT, a parent to search.
        object->SetActive(false);
        if (parent) object->transform()->SetParent(parent);
        auto* bar = object->AddComponent<HealthBar>();
        bar->mode = mode;
        bar->hideWhenDead = true;
        bar->slider = object->AddComponent<engine::Slider>();
        bar->healthNumber = GameObject::Create("Now")->AddComponent<engine::Text>();
        bar->maxHealthNumber = GameObject::Create("Max")->AddComponent<engine::Text>();
        object->SetActive(true);
        Step();
        return bar;
    }
};

TEST_F(HealthBarTest, ABarUnderACharacterFollowsItsHealthAndHidesAtDeath) {
    auto* body = Spawn<CharacterBase>("Body", {}, [](CharacterBase* c) {
        c->useCurrencyInventoryModule = false;
        c->baseHealth = 1500;
    });
    HealthBar* bar = MakeBar(body->transform(), HealthBar::BindMode::FIND_IN_PARENT);
    EXPECT_EQ(bar->boundHealth.get(), body->Health.get());
    EXPECT_EQ(bar->maxHealthNumber->text(), "1,500");
    EXPECT_FLOAT_EQ(bar->slider->value(), 1);

    // 1500 - 375 leaves 1125, and 1125 / 1500 gives the slider 0.75; the text groups thousands
    // with a comma.
    body->Health->TakeDamage(375, nullptr);
    EXPECT_EQ(bar->healthNumber->text(), "1,125");
    EXPECT_FLOAT_EQ(bar->slider->value(), 0.75f);

    // More damage than the 1125 left: the slider has to end at exactly 0, not below.
    body->Health->TakeDamage(5000, nullptr);
    EXPECT_FLOAT_EQ(bar->slider->value(), 0);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
}

TEST_F(HealthBarTest, WithNoHealthAboveItShowsNothing) {
    HealthBar* bar = MakeBar(nullptr, HealthBar::BindMode::FIND_IN_PARENT);
    EXPECT_FALSE(bar->boundHealth);
    EXPECT_EQ(bar->healthNumber->text(), "");
}

TEST_F(HealthBarTest, RebindingLeavesTheFirstBody) {
    auto* first = Spawn<CharacterBase>("First", {}, [](CharacterBase* c) { c->useCurrencyInventoryModule = false; });
    auto* second = Spawn<CharacterBase>("Second", {}, [](CharacterBase* c) { c->useCurrencyInventoryModule = false; });
    HealthBar* bar = MakeBar(nullptr, HealthBar::BindMode::SET_BY_CODE);
    bar->Bind(first->Health.get());
    bar->Bind(second->Health.get());
    // The first body is hurt after the second bind, so a subscription left on it would change the
    // text; 100 is the second body's untouched health.
    first->Health->TakeDamage(50, nullptr);
    EXPECT_EQ(bar->healthNumber->text(), "100");
    second->Health->TakeDamage(25, nullptr);
    EXPECT_EQ(bar->healthNumber->text(), "75");
}

}  // namespace
