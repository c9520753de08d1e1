// Small independent behaviours of world objects and effects: a timed stop of an effect's
// particles, a random start orientation, removal of an emptied container, the player-platform
// start-up when a scene starts, a sway around the start position, and a straight constant-speed
// move. Each is a scene behaviour owned by its object, running on the scaled frame time in the
// per-frame callback; main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// Stops the particle systems of its object (children included) `effectDuration` seconds of game
// time after each enable, and halts the object's straight mover; pooled effects re-arm on reuse.
class TimedParticleStop : public engine::MonoBehaviour {
public:
    float effectDuration = 2.5f;
    float remainingTime = 0;

    void OnEnable() override { remainingTime = effectDuration; }
    void Update() override;
};

// Turns its object to random world Euler angles within [min, max] (degrees) when it starts.
class RandomRotation : public engine::MonoBehaviour {
public:
    engine::Vector3 min{0, 0, 0};
    engine::Vector3 max{0, 360, 0};

    void Start() override;
};

// Destroys its object once it has no child left.
class DestroyWhenChildless : public engine::MonoBehaviour {
public:
    void Update() override;
};

// Starts the player-platform client (and play-time counting) when its scene starts; later scenes
// only renew the sign-in there.
class GameTimeStarter : public engine::MonoBehaviour {
public:
    void Start() override;
};

// Sways its object around the position it had when it started or was last enabled.
class SwayMotion : public engine::MonoBehaviour {
public:
    float swayAmount = 0.1f;
    float swaySpeed = 1;
    engine::Vector3 basePosition;
    float elapsed = 0;

    void Start() override { basePosition = transform()->position(); }
    void OnEnable() override { basePosition = transform()->position(); }
    void Update() override;
};

// Moves its object along a fixed axis of its own space at a constant speed, from a random start
// orientation drawn when it starts.
class StraightMover : public engine::MonoBehaviour {
public:
    float speed = 30;                   // units per second
    engine::Vector3 rotation{0, 0, 1};  // per-axis factors of the random start orientation
    engine::Vector3 axis{0, 0, 1};      // direction of travel in the object's own space
    float gravity = 0;                  // authored, not read
    engine::Vector3 swp;                // the start orientation drawn

    void Start() override;
    void Update() override;
};

// Authored fade points of a trigger volume; nothing reads them at run time.
class TriggerFader : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> fadeIn;
    engine::Ref<engine::Transform> fadeOut;
    engine::Vector2 minMaxFade;
};
