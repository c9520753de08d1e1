// InstancedRewardFlyer: shows gains and payments as small models flying one after another from the
// source of a transfer to its target in a low arc, without a scene object per model. Each flying
// model is a pair of matrices; once per frame, after all updates, the models that share a mesh are
// drawn together as instances of it, in chunks of the engine's instanced-draw limit. Starts are
// staggered in real time; each flight is a tween of the game clock; a per-model callback runs as a
// model sets off or arrives and a final one after the last arrival. A transfer that is not
// visible runs the same timing and callbacks without drawing, effects or haptics.
// A scene manager found or created on first use; main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "foundation/util/SafeInstancedManager.h"
#include "foundation/effects/FlightCallbackTiming.h"

class InstancedRewardFlyer : public SafeInstancedManager<InstancedRewardFlyer> {
public:
    using Action = std::function<void()>;
    using CallbackMoment = FlightCallbackTiming;

    struct ModelPose {
        engine::Vector3 position;
        engine::Quaternion rotation = engine::Quaternion::identity;
        engine::Vector3 scale = engine::Vector3::one;
    };

    struct Flight {
        bool done = false;
        bool visible = false;
        engine::Ref<engine::Mesh> mesh;
        std::vector<engine::Ref<engine::Material>> materials;
        engine::Matrix4x4 modelMatrix = engine::Matrix4x4::identity;
        engine::Matrix4x4 worldMatrix = engine::Matrix4x4::identity;
        float yaw = 0;  // degrees
    };
    using FlightPtr = std::shared_ptr<Flight>;

    struct Transfer {
        engine::Ref<engine::Transform> from;
        engine::Ref<engine::Transform> to;
        engine::Vector3 lastFrom;  // where `from` was last seen, should it go away
        engine::Vector3 lastTo;
        std::vector<FlightPtr> flights;
        CallbackMoment callbackMoment = CallbackMoment::ON_FINISH;
        Action onEachItem;
        Action onAllDone;
        bool haptic = false;
        bool visible = true;
    };

    struct Batch {
        engine::Ref<engine::Mesh> mesh;
        std::vector<FlightPtr> flights;  // in order of creation
    };

    // Flights while the flyer has not woken yet; then the game settings' maxItemsPerTransferAnimation.
    static inline int32_t maxItemsPerTransfer = 32;

    void Awake() override;
    // Draws every batch's visible flights, then drops the ended ones.
    void LateUpdate() override;

    // One transfer on the flyer: min(amount rounded up, cap) models (none for 0 or less, and then
    // no callback runs).
    static void Fly(engine::Mesh* mesh, const std::vector<engine::Ref<engine::Material>>& materials,
                    const ModelPose& pose, engine::Transform* from, engine::Transform* to, bool haptic,
                    Action onAllDone, Action onEachItem, double amount, CallbackMoment moment, bool visible);
    // `size` over the mesh's largest side on every axis (z when x and y tie as the largest).
    static engine::Vector3 UnitScale(const engine::Mesh* mesh, float size);
    // A fast sine approximation, exact at 0, ±π/2 and ±π.
    static float FastSine(float x);
    // Real seconds between two flight starts: time / 30 below the cap, time / 40 at it.
    static float Stagger(float flightTime, int count, int cap);

    const std::vector<Batch>& batches() const { return batches_; }

private:
    void Start(const std::shared_ptr<Transfer>& transfer);
    static void StartFlight(const std::shared_ptr<Transfer>& transfer, size_t index);
    static void UpdateFlight(Transfer& transfer, Flight& flight, engine::Vector3 start,
                             engine::Quaternion from, engine::Quaternion to, float t);
    static void FinishFlight(const std::shared_ptr<Transfer>& transfer, size_t index);
    Batch& BatchOf(engine::Mesh* mesh);

    std::vector<Batch> batches_;
    std::vector<engine::Matrix4x4> matrices_;  // reused by every frame's drawing
};
