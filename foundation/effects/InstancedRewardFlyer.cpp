/*
 * Turns one transfer into a row of staggered model flights and draws them grouped by mesh. Fly
 * builds the transfer with its flights and files the visible ones in a batch; Start schedules each
 * departure, a tween then rewrites the flight's world matrix, and the finish marks it done.
 * LateUpdate draws the matrices and afterwards drops the done flights. The scheduled and tween
 * callbacks hold the transfer by shared pointer, which keeps it alive until they are finished with
 * it.
 */
#include "foundation/effects/InstancedRewardFlyer.h"

#include <algorithm>
#include <cmath>

#include "characters/settings/GameSettings.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "foundation/effects/FXManager.h"
#include "foundation/effects/Haptics.h"
#include "foundation/rendering/InstancedMeshDrawing.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "foundation/scheduling/TweenEngine.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

ENGINE_REGISTER(InstancedRewardFlyer, "InstancedRewardFlyer", engine::MonoBehaviour) {}

namespace {

// These values apply when there are no game settings.
struct FlightSettings {
    float time = 1.5f;
    float height = 4;
    float rotation = 180;
};

FlightSettings Settings() {
    FlightSettings out;
    if (const GameSettings* settings = GameSettings::instance()) {
        out.time = settings->transferAnimationTime;
        out.height = settings->transferAnimationHeight;
        out.rotation = settings->transferAnimationRotation;
    }
    return out;
}

// A new run starts with the cap of a flyer that has not woken yet.
ENGINE_RUN_RESET([] { InstancedRewardFlyer::maxItemsPerTransfer = 32; });

// Refreshes lastSeen while the transform lives; once it is gone, the last stored position is
// returned, so a flight can still finish.
Vector3 PositionOf(const engine::Ref<engine::Transform>& transform, Vector3& lastSeen) {
    if (const engine::Transform* alive = transform.get()) lastSeen = alive->position();
    return lastSeen;
}

}  // namespace

void InstancedRewardFlyer::Awake() {
    if (const GameSettings* settings = GameSettings::instance())
        maxItemsPerTransfer = settings->maxItemsPerTransferAnimation;
}

float InstancedRewardFlyer::FastSine(float x) {
    constexpr float kPi = 3.14159265f;
    if (x < -kPi)
        x += 2 * kPi;
    else if (x > kPi)
        x -= 2 * kPi;
    // A parabola through 0, π/2 and π, which the next line bends closer to the sine. For x = π/4,
    // y is 0.75 and the result about 0.708, against a true 0.707. The single wrap above covers
    // inputs up to 3π either way.
    const float y = 1.2732395f * x - 0.40528473f * x * std::fabs(x);
    return y + 0.225f * (y * std::fabs(y) - y);
}

Vector3 InstancedRewardFlyer::UnitScale(const engine::Mesh* mesh, float size) {
    if (!mesh) return Vector3::one * size;
    const Vector3 sides = mesh->bounds().size();
    float divisor = sides.z;
    if (sides.x > sides.y && sides.x > sides.z)
        divisor = sides.x;
    else if (sides.y > sides.x && sides.y > sides.z)
        divisor = sides.y;
    if (divisor <= 0) return Vector3::one * size;  // a flat or empty mesh keeps the size itself
    // Sides of 2, 1 and 1 with a size of 0.5 give 0.25 on each axis, so proportions are kept.
    return Vector3::one * (size / divisor);
}

float InstancedRewardFlyer::Stagger(float flightTime, int count, int cap) {
    // The integer division is what makes this a step: any count below the cap gives 0, a full
    // transfer gives 1. A flight of 1.5 seconds is thus staggered by 0.05 or 0.0375 seconds.
    const float ratio = cap > 0 ? engine::Mathf::Clamp01(static_cast<float>(count / cap)) : 1.0f;
    return flightTime / 30 + (flightTime / 40 - flightTime / 30) * ratio;
}

// Adding a batch can move the vector's storage, so the returned reference must be used before the
// next call.
InstancedRewardFlyer::Batch& InstancedRewardFlyer::BatchOf(engine::Mesh* mesh) {
    for (Batch& batch : batches_)
        if (batch.mesh.get() == mesh) return batch;
    batches_.push_back(Batch{mesh, {}});
    return batches_.back();
}

void InstancedRewardFlyer::Fly(engine::Mesh* mesh,
                               const std::vector<engine::Ref<engine::Material>>& materials,
                               const ModelPose& pose, engine::Transform* from, engine::Transform* to,
                               bool haptic, Action onAllDone, Action onEachItem, double amount,
                               CallbackMoment moment, bool visible) {
    auto transfer = std::make_shared<Transfer>();
    transfer->from = from;
    transfer->to = to;
    transfer->lastFrom = from ? from->position() : Vector3::zero;
    // Without a target the models rise and come down at the source.
    transfer->lastTo = to ? to->position() : transfer->lastFrom;
    transfer->callbackMoment = moment;
    transfer->onEachItem = std::move(onEachItem);
    transfer->onAllDone = std::move(onAllDone);
    transfer->haptic = haptic;
    transfer->visible = visible && mesh;

    InstancedRewardFlyer* flyer = instance();
    const Matrix4x4 model = Matrix4x4::TRS(pose.position, pose.rotation, pose.scale);
    // Comparing with the fractional amount does the rounding up: 2.5 lets i reach 0, 1 and 2,
    // which makes three models.
    for (int i = 0; i < maxItemsPerTransfer && i < amount; ++i) {
        auto flight = std::make_shared<Flight>();
        flight->mesh = mesh;
        flight->materials = materials;
        flight->modelMatrix = model;
        flight->yaw = static_cast<float>(engine::Random::Range(0, 360));
        flight->worldMatrix =
            Matrix4x4::TRS(transfer->lastFrom, Quaternion::Euler(0, flight->yaw, 0), Vector3::one);
        // The batch copies the pointer here, before the next line moves it into the transfer; both
        // then refer to the same flight, so tween updates reach the drawing.
        if (transfer->visible) flyer->BatchOf(mesh).flights.push_back(flight);
        transfer->flights.push_back(std::move(flight));
    }
    flyer->Start(transfer);
}

void InstancedRewardFlyer::Start(const std::shared_ptr<Transfer>& transfer) {
    const float stagger =
        Stagger(Settings().time, static_cast<int>(transfer->flights.size()), maxItemsPerTransfer);
    // With a stagger of 0.05 seconds, ten models set off from 0 to 0.45 seconds.
    for (size_t i = 0; i < transfer->flights.size(); ++i)
        DelayedInvoker::Schedule([transfer, i] { StartFlight(transfer, i); },
                                 static_cast<float>(i) * stagger);
}

void InstancedRewardFlyer::StartFlight(const std::shared_ptr<Transfer>& transfer, size_t index) {
    const FlightSettings settings = Settings();
    Flight& flight = *transfer->flights[index];
    // The source is read at departure, so later models leave from where it has moved to, while a
    // model already flying keeps its own start.
    const Vector3 start = PositionOf(transfer->from, transfer->lastFrom);
    const Quaternion from = Quaternion::Euler(0, flight.yaw, 0);
    const Quaternion to = Quaternion::AngleAxis(settings.rotation, Vector3::up) * from;
    // Until now the flight sat in its batch undrawn, waiting for its turn.
    flight.visible = true;
    if (transfer->callbackMoment == CallbackMoment::ON_BEGIN && transfer->onEachItem) transfer->onEachItem();
    TweenEngine::StartTween(
        settings.time, 0, TweenEasing::SMOOTH,
        [transfer, index, start, from, to](float t) {
            UpdateFlight(*transfer, *transfer->flights[index], start, from, to, t);
        },
        [transfer, index] { FinishFlight(transfer, index); });
}

void InstancedRewardFlyer::UpdateFlight(Transfer& transfer, Flight& flight, Vector3 start, Quaternion from,
                                        Quaternion to, float t) {
    if (!transfer.visible) return;
    // The target is read again on each update, so the model homes in on a moving one.
    const Vector3 target = PositionOf(transfer.to, transfer.lastTo);
    constexpr float kPi = 3.14159265f;
    // The lift is zero at both ends and full at t = 0.5, 4 units with the default height.
    const Vector3 lift = Vector3::up * (FastSine(t * kPi) * Settings().height);
    const Vector3 position = start + (target - start) * engine::Mathf::Clamp01(t) + lift;
    flight.worldMatrix = Matrix4x4::TRS(position, Quaternion::Slerp(from, to, t), Vector3::one);
}

void InstancedRewardFlyer::FinishFlight(const std::shared_ptr<Transfer>& transfer, size_t index) {
    // Flights of an invisible transfer were never put in a batch, so they need no done mark to be
    // removed.
    if (transfer->visible) {
        if (transfer->haptic) Haptics::PlayThrottled(0.1f, HapticPreset::Selection);
        Flight& flight = *transfer->flights[index];
        flight.visible = false;
        flight.done = true;
        // Even indices only: five models give three collect effects.
        if (index % 2 == 0) FXManager::PlayCollectEnd(PositionOf(transfer->to, transfer->lastTo));
    }
    if (transfer->callbackMoment == CallbackMoment::ON_FINISH && transfer->onEachItem) transfer->onEachItem();
    // The highest index, the last to set off, reports the end of the transfer, after its own
    // per-item call.
    if (index + 1 == transfer->flights.size() && transfer->onAllDone) transfer->onAllDone();
}

void InstancedRewardFlyer::LateUpdate() {
    for (Batch& batch : batches_) {
        if (batch.flights.empty()) continue;
        matrices_.clear();
        // The model matrix applies first, giving the authored pose, and the world matrix then
        // turns and places it.
        for (const FlightPtr& flight : batch.flights)
            if (flight->visible) matrices_.push_back(flight->worldMatrix * flight->modelMatrix);
        // The front flight's materials serve the whole batch, since batches are keyed by mesh
        // alone.
        const Flight& first = *batch.flights.front();
        InstancedMeshDrawing::DrawMatrices({first.mesh, first.materials}, matrices_);
    }
    for (Batch& batch : batches_)
        std::erase_if(batch.flights, [](const FlightPtr& flight) { return flight->done; });
}
