/*
 * Moves the handed-over models in groups from the moving backpack to a fixed target. Play stores
 * the run and launches group 0; Update advances the flights, launches the later groups and ends
 * the run through Finish. StepFlight writes each record's position in this object's local space,
 * and LateUpdate turns it back into world space to draw it. The records are shared with whoever
 * passed them in, so position and visibility changes show there too.
 */
#include "production/backpack/InventoryContentsAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "foundation/effects/Haptics.h"

ENGINE_REGISTER(InventoryContentsAnimation, "InventoryContentsAnimation", engine::MonoBehaviour) {}

namespace {
constexpr float kHapticInterval = 0.1f;
}

void InventoryContentsAnimation::Start() { camera = engine::Camera::main(); }

void InventoryContentsAnimation::Play(std::vector<std::shared_ptr<StackedModel>> flown, engine::Vector3 targetPosition,
                                      bool withHaptics, std::function<void()> onDone) {
    records = std::move(flown);
    target = targetPosition;
    haptics = withHaptics;
    completion = std::move(onDone);
    // The records must be in place before Launch, which takes its group bounds from their count.
    // With no records nothing launches, and Update still calls Finish after kFlightSeconds.
    const int n = static_cast<int>(records.size());
    groups = std::min(n, kMaxGroups);
    waits = 0;
    elapsed = 0;
    flights.clear();
    flights.reserve(static_cast<size_t>(groups));
    playing = true;
    if (groups > 0) Launch(0);
}

std::pair<size_t, size_t> InventoryContentsAnimation::GroupBounds(size_t count, int group) {
    const int n = static_cast<int>(count);
    const int groupCount = std::min(n, kMaxGroups);
    if (groupCount <= 0) return {0, 0};
    // With 100 records there are 36 groups of 2: group 0 is [0, 2) and group 35 is [70, 100),
    // taking the remaining 30.
    const int size = std::max(1, n / groupCount);
    const size_t begin = static_cast<size_t>(group * size);
    return {begin, group == groupCount - 1 ? count : static_cast<size_t>((group + 1) * size)};
}

void InventoryContentsAnimation::Launch(int group) {
    Flight flight;
    std::tie(flight.begin, flight.end) = GroupBounds(records.size(), group);
    flights.push_back(flight);
    // The first positions are set in the frame the group leaves.
    StepFlight(flights.back(), engine::Time::deltaTime());
}

void InventoryContentsAnimation::StepFlight(Flight& flight, float dt) {
    if (flight.landed) return;
    flight.t = std::min(flight.t + dt / kFlightSeconds, 1.0f);
    engine::Transform* frame = transform();
    // The start is read anew on each step, so a group in flight follows a walking character while
    // its end stays fixed.
    const engine::Vector3 from = frame->position();
    const engine::Vector3 at = engine::Vector3::Lerp(from, target, flight.t) +
                               engine::Vector3::up * (std::sin(std::numbers::pi_v<float> * flight.t) * kArcHeight);
    const engine::Vector3 local = frame->InverseTransformPoint(at);
    for (size_t i = flight.begin; i < flight.end && i < records.size(); ++i) records[i]->localPosition = local;
    if (flight.t < 1) return;
    flight.landed = true;
    if (haptics) Haptics::PlayThrottled(kHapticInterval, HapticPreset::Selection);
    if (SimpleSoundManager* sound = SimpleSoundManager::instance()) sound->PlayInteract();
    for (size_t i = flight.begin; i < flight.end && i < records.size(); ++i) records[i]->visible = false;
}

void InventoryContentsAnimation::Update() {
    if (!playing) return;
    const float dt = engine::Time::deltaTime();
    elapsed += dt;
    // Flights already under way step before new ones launch, because Launch steps its own flight
    // and would otherwise move it twice in one frame.
    for (Flight& flight : flights) StepFlight(flight, dt);
    // Each launch is followed by a wait of the launch interval, then the haptic tick.
    while (waits < groups && elapsed >= static_cast<float>(waits + 1) * kLaunchInterval) {
        // A long frame catches up here: with elapsed at 0.06 two intervals have passed, so groups
        // 1 and 2 both leave.
        ++waits;
        if (haptics) Haptics::PlayThrottled(kHapticInterval, HapticPreset::Selection);
        if (waits < groups) Launch(waits);
    }
    if (waits == groups && elapsed >= static_cast<float>(groups) * kLaunchInterval + kFlightSeconds) Finish();
}

void InventoryContentsAnimation::Finish() {
    playing = false;
    records.clear();
    flights.clear();
    if (completion) {
        // Moved out first, so the member is already empty while the caller's action runs.
        auto done = std::move(completion);
        completion = nullptr;
        done();
    }
    engine::Object::Destroy(gameObject());
}

void InventoryContentsAnimation::LateUpdate() {
    engine::Transform* frame = transform();
    const engine::Quaternion turn = frame->rotation();
    for (const std::shared_ptr<StackedModel>& record : records) {
        if (!record->visible) continue;
        const engine::Matrix4x4 matrix = engine::Matrix4x4::TRS(frame->TransformPoint(record->localPosition),
                                                                turn * record->rotation, record->scale * scaling);
        record->Draw(matrix, camera.get());
    }
}

namespace {
// A new run starts without the last run's scene objects and listeners.
ENGINE_RUN_RESET([] {
    InventoryContentsAnimation::scaling = 1;
});
}  // namespace
