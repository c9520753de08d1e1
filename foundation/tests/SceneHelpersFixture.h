// SceneHelpersFixture: a UI fixture for the scene helper tests, with boxes to measure, children
// to build hierarchies from and a tolerant vector comparison.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/tests/UIFixture.h"

using engine::GameObject;
using engine::Vector3;

inline constexpr float kEps = 1e-4f;

inline void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
}

// A renderer whose bounds are the box from `min` to `max` in its object's local space.
inline engine::LineRenderer* AddBox(GameObject* go, Vector3 min, Vector3 max) {
    auto* line = go->AddComponent<engine::LineRenderer>();
    line->set_useWorldSpace(false);
    line->set_startWidth(0);
    line->set_endWidth(0);
    const Vector3 points[] = {min, max};
    line->SetPositions(points);
    return line;
}

inline GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* child = GameObject::Create(name);
    child->transform()->SetParent(parent->transform(), false);
    return child;
}

class SceneHelpersTest : public engine::testing::UIFixture {};
