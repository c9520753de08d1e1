// CharacterModulesFixture: what the character module tests share: a tolerance for positions and
// children made under a parent to build rigs and prop hierarchies from.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

inline constexpr float kTolerance = 1e-4f;

inline engine::GameObject* Child(engine::Transform* parent, const std::string& name) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform()->SetParent(parent, false);
    return child;
}
