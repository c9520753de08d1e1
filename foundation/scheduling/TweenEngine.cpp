/*
 * Drives callbacks with a progress value from 0 to 1 over a number of seconds, and builds moves,
 * turns and scalings of transforms on top. StartTween fills a pooled record, queues it and applies
 * progress 0 at once; Update then advances the running tweens by the frame's delta time and
 * recycles those that ended. The transform operations read their start pose first, then pass Pose
 * a callback that sets the pose for a given eased progress.
 */
#include "foundation/scheduling/TweenEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/diag/GuardedCall.h"
#include "engine/time/Time.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(TweenEngine, "TweenEngine", engine::MonoBehaviour) {}

using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using Handle = TweenEngine::TweenHandle;

// SMOOTH starts and ends with zero speed: p = 0.25 gives 0.0625 * 2.5 = 0.15625. Both easings map
// 0 to 0 and 1 to 1, so the last update lands exactly on the end value.
float TweenEngine::Ease(TweenEasing easing, float p) {
    return easing == TweenEasing::SMOOTH ? p * p * (3.0f - 2.0f * p) : p;
}

// Fills in the record for the other start functions. Records are reused, so a field added to Tween
// must be set here too, or it keeps the value of the record's previous use.
Handle TweenEngine::StartTween(float duration, float delay, TweenEasing easing, UpdateCallback onUpdate,
                               CompleteCallback onComplete, std::string id) {
    TweenEngine* engine = instance();
    Handle tween = engine->work_.Take();
    tween->easing = easing;
    tween->duration = duration;
    tween->delay = delay;
    tween->onUpdate = std::move(onUpdate);
    tween->onComplete = std::move(onComplete);
    tween->id = std::move(id);
    tween->active = true;
    tween->progress = 0;
    // Queued first: should the first update throw to the caller, the record still returns to the
    // pool through the step.
    engine->work_.AddPending(tween);
    // Runs before the caller has the handle, and even when there is a delay, so the start state
    // shows while the tween waits. The eased value of 0 is 0, so Ease is not needed.
    if (tween->onUpdate) tween->onUpdate(0.0f);
    return tween;
}

Handle TweenEngine::TweenLinear(float duration, UpdateCallback onUpdate, CompleteCallback onComplete,
                                std::string id) {
    return StartTween(duration, 0, TweenEasing::LINEAR, std::move(onUpdate), std::move(onComplete),
                      std::move(id));
}

Handle TweenEngine::TweenLinearDelayed(float duration, float delay, UpdateCallback onUpdate,
                                       CompleteCallback onComplete, std::string id) {
    return StartTween(duration, delay, TweenEasing::LINEAR, std::move(onUpdate), std::move(onComplete),
                      std::move(id));
}

// Only marks matching running tweens; Update ends them later without onComplete. A tween still in
// the pending list is not reached.
void TweenEngine::CancelById(std::string_view id) {
    instance()->work_.CancelById(id);
}
int TweenEngine::ActiveCount() {
    return instance()->work_.ActiveCount();
}

void TweenEngine::Update() {
    // While paused, delays and progress stand still and new tweens stay queued, though their first
    // update has already run.
    if (paused) return;
    work_.JoinPending();
    const float dt = engine::Time::deltaTime();
    // Callbacks add only to the pending list, so the running list keeps its places.
    const size_t count = work_.running.size();
    for (size_t i = 0; i < count; ++i) {
        const Handle& tween = work_.running[i];
        // The frame that uses up the delay does not advance progress, and its surplus is dropped:
        // a delay of 0.01 s with 0.02 s frames costs one whole frame.
        if (tween->delay > 0) {
            tween->delay -= dt;
            continue;
        }
        // The target stays as the last update left it; nothing is rewound or completed.
        if (tween->cancelled) {
            work_.Finish(tween);
            continue;
        }
        // With a duration of 0.5 s, a frame of 0.02 s adds 0.04. With a duration of 0, a positive
        // frame time gives infinity, which the clamp turns into 1, so the tween ends in this
        // frame.
        tween->progress = std::clamp(tween->progress + dt / tween->duration, 0.0f, 1.0f);
        // 0 / 0, when the frame time is 0 too, gives NaN, which passes through the clamp because
        // its comparisons are false. Progress then goes back to 0 and the tween waits for a frame
        // in which time moves.
        if (std::isnan(tween->progress)) tween->progress = dt > 0 ? 1.0f : 0.0f;  // a duration of 0
        // A callback that throws ends its tween (logged, no completion), so it cannot fail anew
        // every frame; the other tweens go on.
        if (tween->onUpdate &&
            !engine::GuardedCall(this, tween->onUpdate, Ease(tween->easing, tween->progress))) {
            work_.Finish(tween);
            continue;
        }
        // The exact comparison works because the clamp returns 1.0f itself once progress reaches
        // or passes it.
        if (tween->progress == 1.0f) {
            // The update with progress 1 has already run, so the completion callback sees the
            // final pose. A tween it starts is queued and first advances in the next step.
            if (tween->onComplete) engine::GuardedCall(this, tween->onComplete);
            work_.Finish(tween);
        }
    }
    // Dropping the callbacks frees their captures. From here the pool may hand the record to a new
    // tween, so a handle kept by a caller can come to describe a different one.
    work_.ReleaseFinished([](Tween& tween) {
        tween.active = false;
        tween.onUpdate = nullptr;
        tween.onComplete = nullptr;
    });
}

// ---- Transform operations ------------------------------------------------------------------

namespace {

// Upward offset that is practically 0 at both ends and greatest halfway: a height of 2 gives about
// 1.41 at v = 0.25 and 2 at v = 0.5.
Vector3 Arc(float v, float height) {
    return Vector3::up * (std::sin(engine::Mathf::PI * v) * height);
}

// The four readers below return a neutral pose for a missing transform, so an operation can be
// started on one. That value is never applied, since the callbacks test the reference again.
Vector3 WorldPosition(const Ref<Transform>& t) {
    return t ? t->position() : Vector3::zero;
}
Vector3 LocalPosition(const Ref<Transform>& t) {
    return t ? t->localPosition() : Vector3::zero;
}
Quaternion WorldRotation(const Ref<Transform>& t) {
    return t ? t->rotation() : Quaternion::identity;
}
Quaternion LocalRotation(const Ref<Transform>& t) {
    return t ? t->localRotation() : Quaternion::identity;
}

// Common last step of the transform operations, without delay. StartTween applies v = 0 inside
// this call, so the start pose must be read before it.
Handle Pose(float duration, TweenEngine::CompleteCallback onComplete, TweenEasing easing, std::string id,
            TweenEngine::UpdateCallback apply) {
    return TweenEngine::StartTween(duration, 0, easing, std::move(apply), std::move(onComplete),
                                   std::move(id));
}

}  // namespace

// Sets the scale to zero at once and grows it to one on each axis, whatever the scale was before.
Handle TweenEngine::ScaleIn(float duration, Transform* transform, CompleteCallback onComplete,
                            TweenEasing easing, std::string id) {
    Ref<Transform> t(transform);
    // The reference is tested at each update because the object may be destroyed in the meantime.
    // The tween then runs on without effect, and onComplete is still called at the end.
    return Pose(duration, std::move(onComplete), easing, std::move(id), [t](float v) {
        if (t) t->set_localScale(Vector3::one * v);
    });
}

Handle TweenEngine::ScaleOut(float duration, Transform* transform, CompleteCallback onComplete,
                             TweenEasing easing, std::string id) {
    Ref<Transform> t(transform);
    // Shrinks from the present scale rather than from one: a start of 2 is at 1.5 when v = 0.25.
    const Vector3 start = t ? t->localScale() : Vector3::zero;
    return Pose(duration, std::move(onComplete), easing, std::move(id), [t, start](float v) {
        if (t) t->set_localScale(start * (1.0f - v));
    });
}

Handle TweenEngine::MoveTo(float duration, Transform* transform, Vector3 point, CompleteCallback onComplete,
                           TweenEasing easing, std::string id) {
    Ref<Transform> t(transform);
    const Vector3 start = WorldPosition(t);
    // Each update is computed from the fixed start and not from the current position, so rounding
    // does not build up, and position changes made by other code are overwritten.
    return Pose(duration, std::move(onComplete), easing, std::move(id), [t, start, point](float v) {
        if (t) t->set_position(Vector3::Lerp(start, point, v));
    });
}

// Works in the parent's space, so the object keeps moving along with a parent that moves during
// the tween.
Handle TweenEngine::MoveLocalTo(float duration, Transform* transform, Vector3 localPoint,
                                CompleteCallback onComplete, TweenEasing easing, std::string id) {
    Ref<Transform> t(transform);
    const Vector3 start = LocalPosition(t);
    return Pose(duration, std::move(onComplete), easing, std::move(id), [t, start, localPoint](float v) {
        if (t) t->set_localPosition(Vector3::Lerp(start, localPoint, v));
    });
}

Handle TweenEngine::MoveToTarget(float duration, Transform* transform, Transform* target,
                                 CompleteCallback onComplete, TweenEasing easing, std::string id) {
    Ref<Transform> t(transform), to(target);
    const Vector3 start = WorldPosition(t);
    return Pose(duration, std::move(onComplete), easing, std::move(id), [t, to, start](float v) {
        // The target's position is read anew at each update, so the tween ends where the target is
        // then, not where it was at the start. If the target is destroyed, the object stops where
        // it is, but the tween still runs to its completion.
        if (t && to) t->set_position(Vector3::Lerp(start, to->position(), v));
    });
}

Handle TweenEngine::RotateTo(float duration, Transform* transform, Quaternion rotation,
                             CompleteCallback onComplete, TweenEasing easing, std::string id) {
    Ref<Transform> t(transform);
    const Quaternion start = WorldRotation(t);
    return Pose(duration, std::move(onComplete), easing, std::move(id), [t, start, rotation](float v) {
        if (t) t->set_rotation(Quaternion::Slerp(start, rotation, v));
    });
}

// Follows a turning target: the end rotation is read again at each update, while the start
// rotation stays fixed.
Handle TweenEngine::RotateToTarget(float duration, Transform* transform, Transform* target,
                                   CompleteCallback onComplete, TweenEasing easing, std::string id) {
    Ref<Transform> t(transform), to(target);
    const Quaternion start = WorldRotation(t);
    return Pose(duration, std::move(onComplete), easing, std::move(id), [t, to, start](float v) {
        if (t && to) t->set_rotation(Quaternion::Slerp(start, to->rotation(), v));
    });
}

// One tween drives both parts with the same eased value, so move and turn arrive together and
// onComplete runs once.
Handle TweenEngine::MoveRotateTo(float duration, Transform* transform, Vector3 point, Quaternion rotation,
                                 CompleteCallback onComplete, TweenEasing easing, std::string id) {
    Ref<Transform> t(transform);
    const Vector3 start = WorldPosition(t);
    const Quaternion startRotation = WorldRotation(t);
    return Pose(duration, std::move(onComplete), easing, std::move(id),
                [t, start, point, startRotation, rotation](float v) {
                    if (!t) return;
                    t->set_position(Vector3::Lerp(start, point, v));
                    t->set_rotation(Quaternion::Slerp(startRotation, rotation, v));
                });
}

// Only the position follows the target; the rotation goes to the given value and the target's own
// rotation is not used.
Handle TweenEngine::MoveRotateToTarget(float duration, Transform* transform, Transform* target,
                                       Quaternion rotation, CompleteCallback onComplete, TweenEasing easing,
                                       std::string id) {
    Ref<Transform> t(transform), to(target);
    const Vector3 start = WorldPosition(t);
    const Quaternion startRotation = WorldRotation(t);
    return Pose(duration, std::move(onComplete), easing, std::move(id),
                [t, to, start, startRotation, rotation](float v) {
                    if (!t || !to) return;
                    t->set_position(Vector3::Lerp(start, to->position(), v));
                    t->set_rotation(Quaternion::Slerp(startRotation, rotation, v));
                });
}

Handle TweenEngine::MoveArc(float duration, Transform* transform, Vector3 point, float height,
                            CompleteCallback onComplete, TweenEasing easing, std::string id) {
    Ref<Transform> t(transform);
    const Vector3 start = WorldPosition(t);
    return Pose(duration, std::move(onComplete), easing, std::move(id), [t, start, point, height](float v) {
        // The height is added to the straight line, not measured from the ground: from y = 0 to y
        // = 4 with a height of 2, y is 4 halfway. Easing changes the speed along the arc but not
        // its shape.
        if (t) t->set_position(Vector3::Lerp(start, point, v) + Arc(v, height));
    });
}

Handle TweenEngine::MoveArcLocal(float duration, Transform* transform, Vector3 localPoint, float height,
                                 CompleteCallback onComplete, TweenEasing easing, std::string id) {
    Ref<Transform> t(transform);
    const Vector3 start = LocalPosition(t);
    return Pose(duration, std::move(onComplete), easing, std::move(id),
                [t, start, localPoint, height](float v) {
                    // Added to a local position, the arc rises along the parent's up axis, so it
                    // tilts with a rotated parent.
                    if (t) t->set_localPosition(Vector3::Lerp(start, localPoint, v) + Arc(v, height));
                });
}

Handle TweenEngine::MoveArcToTarget(float duration, Transform* transform, Transform* target, float height,
                                    CompleteCallback onComplete, TweenEasing easing, std::string id) {
    Ref<Transform> t(transform), to(target);
    const Vector3 start = WorldPosition(t);
    return Pose(duration, std::move(onComplete), easing, std::move(id), [t, to, start, height](float v) {
        // The straight part bends toward a moving target, while the arc offset depends on v alone
        // and fades out as the object arrives.
        if (t && to) t->set_position(Vector3::Lerp(start, to->position(), v) + Arc(v, height));
    });
}

// Arcs to the live position of the target while turning to the given rotation. Losing either
// object freezes both position and rotation.
Handle TweenEngine::MoveArcTo(float duration, Transform* transform, Transform* target, Quaternion rotation,
                              float height, CompleteCallback onComplete, TweenEasing easing, std::string id) {
    Ref<Transform> t(transform), to(target);
    const Vector3 start = WorldPosition(t);
    const Quaternion startRotation = WorldRotation(t);
    return Pose(duration, std::move(onComplete), easing, std::move(id),
                [t, to, start, startRotation, rotation, height](float v) {
                    if (!t || !to) return;
                    t->set_position(Vector3::Lerp(start, to->position(), v) + Arc(v, height));
                    t->set_rotation(Quaternion::Slerp(startRotation, rotation, v));
                });
}

// As the arc to a fixed point, with a turn on the same eased value; both ends are fixed when the
// tween starts.
Handle TweenEngine::MoveArcRotate(float duration, Transform* transform, Vector3 point, Quaternion rotation,
                                  float height, CompleteCallback onComplete, TweenEasing easing,
                                  std::string id) {
    Ref<Transform> t(transform);
    const Vector3 start = WorldPosition(t);
    const Quaternion startRotation = WorldRotation(t);
    return Pose(duration, std::move(onComplete), easing, std::move(id),
                [t, start, point, startRotation, rotation, height](float v) {
                    if (!t) return;
                    t->set_position(Vector3::Lerp(start, point, v) + Arc(v, height));
                    t->set_rotation(Quaternion::Slerp(startRotation, rotation, v));
                });
}

// Start, end, arc and rotation are all in the parent's space; mixing in a world value here would
// misplace the object under a moved or turned parent.
Handle TweenEngine::MoveArcRotateLocal(float duration, Transform* transform, Vector3 localPoint,
                                       Quaternion localRotation, float height, CompleteCallback onComplete,
                                       TweenEasing easing, std::string id) {
    Ref<Transform> t(transform);
    const Vector3 start = LocalPosition(t);
    const Quaternion startRotation = LocalRotation(t);
    return Pose(duration, std::move(onComplete), easing, std::move(id),
                [t, start, localPoint, startRotation, localRotation, height](float v) {
                    if (!t) return;
                    t->set_localPosition(Vector3::Lerp(start, localPoint, v) + Arc(v, height));
                    t->set_localRotation(Quaternion::Slerp(startRotation, localRotation, v));
                });
}
