// Small scene components of the islands' screens and scenery. Scene components; main thread.
//
// LoginScreenButton: its button opens the platform login screen, when the scene has one.
// PersistentObject: keeps its object alive across scene loads.
// OrbitRotator: circles its object round a point, a fixed angle per frame, facing the point.
// SafeAreaFitter: anchors its rectangle to the device's safe area once, when it wakes.
// LayoutRebuildOnVisible: rebuilds its vertical layout at once when its object comes into a
//   camera's view.
// GameResetOnStart: enters the game-state reset when it starts.
// RenderTextureMirror: copies a camera's render target into a second texture every frame, for
//   screens that show a live camera picture.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

class LoginScreenButton : public engine::MonoBehaviour {
public:
    void Start() override;
};

class PersistentObject : public engine::MonoBehaviour {
public:
    void Awake() override;
};

class OrbitRotator : public engine::MonoBehaviour {
public:
    void Update() override;

    engine::Ref<engine::Transform> orbitPoint;
    float orbitSpeed = 0;  // degrees per frame, whatever the frame's length
    engine::Vector3 orbitAxis = engine::Vector3::up;
};

class SafeAreaFitter : public engine::MonoBehaviour {
public:
    void Awake() override;

    engine::Vector2 anchorMin;
    engine::Vector2 anchorMax;
};

class LayoutRebuildOnVisible : public engine::MonoBehaviour {
public:
    void LateUpdate() override;

private:
    bool wasVisible = false;
};

class GameResetOnStart : public engine::MonoBehaviour {
public:
    void Start() override;
};

class RenderTextureMirror : public engine::MonoBehaviour {
public:
    void Update() override;

    engine::Ref<engine::Camera> orig;
    engine::Ref<engine::RenderTexture> renderTexture;
};
