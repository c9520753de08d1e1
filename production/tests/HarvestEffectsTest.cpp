/*
 * Checks the path of a flying resource label as pure arithmetic, then one whole flight from the
 * static call to its landing callback. The flight copies the template held by the HarvestEffects
 * component, so that component must exist and have its template before the call.
 */
#include "production/effects/HarvestEffects.h"

#include "ProductionFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/render/Sprite.h"
#include "foundation/tests/VectorExpect.h"

namespace {
constexpr float kHarvestEffectsTolerance = 1e-5f;
}

class HarvestEffectsTest : public ProductionFixture {};

TEST_F(HarvestEffectsTest, LabelRisesToTheArcHalfwayAndLandsOnTheEnd) {
    const engine::Vector3 from(0, 0, 0);
    const engine::Vector3 to(4, 0, 0);
    EXPECT_VEC3_NEAR(HarvestEffects::LabelPosition(from, to, 2, 0), from, kHarvestEffectsTolerance);
    // Halfway the eased progress is exactly one half, so the label is at x = 2 and at the full arc
    // height of 2.
    EXPECT_VEC3_NEAR(HarvestEffects::LabelPosition(from, to, 2, 0.5f), engine::Vector3(2, 2, 0), kHarvestEffectsTolerance);
    EXPECT_VEC3_NEAR(HarvestEffects::LabelPosition(from, to, 2, 1), to, kHarvestEffectsTolerance);
    // Without an arc the path is the straight line, eased: a quarter of the time covers less.
    const engine::Vector3 early = HarvestEffects::LabelPosition(from, to, 0, 0.25f);
    EXPECT_FLOAT_EQ(early.y, 0);
    // The easing is t² × (3 - 2t): 0.0625 × 2.5 = 0.15625 of the way at a quarter of the time.
    EXPECT_NEAR(early.x, 4 * 0.15625f, kHarvestEffectsTolerance);
}

TEST_F(HarvestEffectsTest, FlyingLabelFallsBackToTheIconWithoutABackpackIconAndLands) {
    engine::GameObject* label = engine::GameObject::Create("Label");
    label->AddComponent<engine::Image>();
    label->AddComponent<engine::Text>();
    label->SetActive(false);
    auto* effects = engine::GameObject::Create("Effects")->AddComponent<HarvestEffects>();
    effects->resourceLabelTemplate = label;
    // Only the plain icon is set, so the label has to fall back to it.
    wood->icon = engine::AssetStore::New<engine::Sprite>();

    bool landed = false;
    HarvestEffects::FlyResourceLabel(woodRef, 2.5, {0, 0, 0}, {1, 0, 0}, 1, [&] { landed = true; }, true);
    engine::Image* shown = nullptr;
    // The template carries an Image too; skipping it leaves the copy that flies.
    for (engine::Image* image : engine::Object::FindObjectsOfType<engine::Image>())
        if (image->gameObject() != label) shown = image;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->sprite(), wood->icon.get());
    EXPECT_EQ(shown->gameObject()->GetComponent<engine::Text>()->text(), "2.5");

    Frames(5);
    EXPECT_TRUE(landed);
}
