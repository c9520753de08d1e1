// MoveToObjectRadialJob: the leashed chase of a wild creature. Main thread.
#pragma once

#include <string>

#include "characters/jobs/Job.h"
#include "engine/core/Transform.h"

// The chase job of a leashed creature: walks toward the target but never farther than maxRadius
// from `center`, re-planning every 0.5 s while it moves.
class MoveToObjectRadialJob : public MoveToObjectJob {
public:
    MoveToObjectRadialJob(engine::Transform* target, engine::Vector3 center, float maxRadius,
                          float stoppingDistance, Action onArrived = nullptr, Action onPaused = nullptr,
                          Action onCancelled = nullptr);
    MoveToObjectRadialJob(engine::Transform* target, engine::Vector3 center, float maxRadius,
                          float stoppingDistance, engine::Vector3 lookOffset, Action onArrived = nullptr,
                          Action onPaused = nullptr, Action onCancelled = nullptr);
    void Begin() override;
    std::string GetName() const override { return "Move To Object, Radial"; }

    // The point on the way from the center toward the target, stoppingDistance short of
    // min(its distance, maxRadius).
    static engine::Vector3 Destination(engine::Vector3 center, engine::Vector3 target, float maxRadius,
                                       float stoppingDistance);

    engine::Vector3 center;
    float maxRadius = 10;
};
