// GenericTreasureCollectable: a treasure placed in a scene with a stable id; walking into it pays
// a currency reward once, records it on the platform's save record, and it stays gone in later
// runs (encrypted preference "Treasure.<id>.Collected"). GlintController: a highlight that sweeps
// across an object from a start point to an end point and repeats after a random pause (game
// time). Scene components; main thread.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/particles/ParticleSystem.h"
#include "progression/economy/Currency.h"

namespace engine {
class Collider;
}

class GenericTreasureCollectable : public engine::MonoBehaviour {
public:
    // A treasure collected in an earlier run is removed at once.
    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;

    bool IsCollected() const;
    void SetCollected(int value);
    // An editing aid: a random id from 10000 up to 9999999.
    void RandomizeId();
    // "Treasure.<id>.Collected", the id in its shortest decimal form.
    std::string CollectedKey() const;

    float id = -1;
    engine::Ref<engine::GameObject> treasureObject;
    CurrencyReference rewardCurrency;
    float rewardAmount = 1;
    engine::Ref<engine::ParticleSystem> onCollectParticles;
};

class GlintController : public engine::MonoBehaviour {
public:
    void Start() override;
    void Update() override;

    engine::Ref<engine::GameObject> glintObj;
    engine::Ref<engine::Transform> glintStart;
    engine::Ref<engine::Transform> glintEnd;
    engine::Vector2 delayTime{5, 3};
    float duration = 1.3f;

private:
    void BeginSweep();
    void PlaceAt(float fraction);
    bool started_ = false;
    bool sweeping_ = false;
    float elapsed_ = 0;
    float waitLeft_ = 0;
};
