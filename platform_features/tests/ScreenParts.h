// Building blocks of screens for tests: a child object under a parent, and a component on a new
// child.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace screenparts {

inline engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform()->SetParent(parent->transform());
    return child;
}

template <class C>
C* Part(engine::GameObject* parent, const std::string& name) {
    return Child(parent, name)->AddComponent<C>();
}

}  // namespace screenparts
