// CameraFixture: helpers shared by the camera tests.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

// A camera on a game object of its own at the given pose.
inline engine::Camera* CameraAt(const char* name, engine::Vector3 position,
                                engine::Quaternion rotation = engine::Quaternion::identity) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPositionAndRotation(position, rotation);
    return go->AddComponent<engine::Camera>();
}
