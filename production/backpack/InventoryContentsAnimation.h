// InventoryContentsAnimation: flies a character's backpack models to a target when resources
// leave the backpack: quick successive groups on arcs, a sound and haptics as they land; then the
// caller's action runs and the animation's object is destroyed. Created per flight by the
// backpack display as its child; runs on game time (halts while the game is paused).
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "production/backpack/StackedModel.h"

class InventoryContentsAnimation : public engine::MonoBehaviour {
public:
    static constexpr float kFlightSeconds = 0.5f;
    static constexpr float kLaunchInterval = 0.025f;
    static constexpr int kMaxGroups = 36;
    static constexpr float kArcHeight = 3;

    // Records [begin, end) of group g of n records: min(n, 36) groups of n / groups, the last one
    // also taking the remainder.
    static std::pair<size_t, size_t> GroupBounds(size_t count, int group);

    // Takes the records (highest first) and launches the first group now.
    void Play(std::vector<std::shared_ptr<StackedModel>> flown, engine::Vector3 targetPosition, bool withHaptics,
              std::function<void()> onDone);
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    static inline float scaling = 1;  // extra scale of every drawn model
    std::vector<std::shared_ptr<StackedModel>> records;
    engine::Ref<engine::Camera> camera;

private:
    struct Flight {
        size_t begin = 0;
        size_t end = 0;
        float t = 0;
        bool landed = false;
    };
    void Launch(int group);
    void StepFlight(Flight& flight, float dt);
    void Finish();

    std::vector<Flight> flights;
    engine::Vector3 target{0, 0, 0};
    bool haptics = false;
    std::function<void()> completion;
    int groups = 0;
    int waits = 0;  // launch intervals waited out
    float elapsed = 0;
    bool playing = false;
};
