/*
 * Checks SceneObjectUtils on its own, with the box, child and comparison helpers of the shared
 * fixture header: standing a model on a point, uniform scaling, measuring bounds, capitalizing
 * text and detecting a new touch over UI. Each test builds its objects from nothing, so none
 * depends on another's state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "SceneHelpersFixture.h"
#include "engine/render/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/tests/UIFixture.h"
#include "foundation/util/SceneObjectUtils.h"

namespace {

using engine::GameObject;
using engine::InputInjector;
using engine::Vector3;

TEST_F(SceneHelpersTest, PlaceOnPointStandsTheBoundsOnThePoint) {
    GameObject* model = GameObject::Create("Model");
    AddBox(Child(model, "Body"), {-1, -1, -1}, {3, 1, 1});
    SceneObjectUtils::PlaceOnPoint(model, {5, 0, 5});
    // The lowest point of the box, not the model's origin, ends up at y 0, and its centre lies
    // over x 5 and z 5.
    ExpectNear(model->transform()->position(), {4, 1, 5});
}

TEST_F(SceneHelpersTest, ScalingPicksTheStrictlyLargestSideAndATieFallsToZ) {
    struct Case {
        Vector3 size;
        float expectedScale;
    };
    // A tie between x and y leaves z as the divisor even when z is the smallest side, as in the
    // third case.
    for (const Case& c :
         {Case{{4, 1, 1}, 0.5f}, Case{{1, 4, 1}, 0.5f}, Case{{2, 2, 1}, 2.0f}, Case{{1, 1, 8}, 0.25f}}) {
        GameObject* model = GameObject::Create("Model");
        AddBox(model, Vector3::zero, c.size);
        SceneObjectUtils::ScaleToSize(model, 2);
        ExpectNear(model->transform()->localScale(), Vector3::one * c.expectedScale);
    }
    GameObject* model = GameObject::Create("Model");
    AddBox(model, Vector3::zero, {4, 1, 1});
    SceneObjectUtils::ScaleToFit(model, {1, 10, 10});
    ExpectNear(model->transform()->localScale(), Vector3::one * 0.25f);
}

TEST_F(SceneHelpersTest, BoundsCountOnlyActiveRenderers) {
    GameObject* model = GameObject::Create("Model");
    AddBox(model, {0, 0, 0}, {1, 1, 1});
    GameObject* hiddenChild = Child(model, "Hidden");
    AddBox(hiddenChild, {0, 0, 0}, {10, 10, 10});
    hiddenChild->SetActive(false);
    AddBox(Child(model, "Disabled"), {0, 0, 0}, {20, 20, 20})->set_enabled(false);
    AddBox(Child(model, "Arm"), {0, 0, 0}, {3, 1, 1});
    ExpectNear(SceneObjectUtils::GetBoundsSize(model), {3, 1, 1});
    // Without a renderer the size is zero, not an error.
    ExpectNear(SceneObjectUtils::GetBoundsSize(GameObject::Create("Empty")), Vector3::zero);
}

TEST_F(SceneHelpersTest, CapitalizeRaisesTheFirstCharacterAndLowersTheRest) {
    EXPECT_EQ(SceneObjectUtils::Capitalize("eMBERpUP"), "Emberpup");
    EXPECT_EQ(SceneObjectUtils::Capitalize("a"), "a");
    // Empty text has no first character to raise and must come back empty.
    EXPECT_EQ(SceneObjectUtils::Capitalize(""), "");
    EXPECT_EQ(SceneObjectUtils::Capitalize("\xC3\xA9"), "\xC3\xA9") << "one character of two bytes";
    EXPECT_EQ(SceneObjectUtils::Capitalize("\xC3\xA9TOILE"), "\xC3\xA9toile");
}

TEST_F(SceneHelpersTest, PointerOverUICountsOnlyATouchThatHasJustBegun) {
    // Has to run before MakeEventSystem, as it covers the case where none exists.
    EXPECT_FALSE(SceneObjectUtils::IsPointerOverUI()) << "no event system";
    engine::Canvas* canvas = MakeCanvas("Canvas");
    MakeEventSystem();
    MakeButton("Play", canvas, engine::Rect(0, 0, 200, 200));
    InputInjector::TouchBegin(1, {100, 100});
    InputInjector::TouchBegin(2, {500, 500});
    Step();
    EXPECT_TRUE(SceneObjectUtils::IsPointerOverUI());
    InputInjector::TouchMove(1, {120, 100});
    // Injected touches are seen after a step, so each change of input needs its own.
    Step();
    EXPECT_FALSE(SceneObjectUtils::IsPointerOverUI()) << "the press is under way, no longer beginning";
}

}  // namespace
