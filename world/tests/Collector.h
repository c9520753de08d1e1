// The player's collector volume as the world's walk-in points recognise it: a kinematic sphere on
// an object named "Collector", under the given parent (or at the root).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

inline engine::GameObject* AddCollector(engine::Transform* parent = nullptr, const char* name = "Collector") {
    engine::GameObject* collector = engine::GameObject::Create(name);
    if (parent) collector->transform()->SetParent(parent, false);
    collector->AddComponent<engine::SphereCollider>()->set_radius(0.5f);
    collector->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
    return collector;
}
