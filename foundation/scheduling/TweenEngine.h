// TweenEngine: animates a value from 0 to 1 over a duration of scaled game time and hands each
// step's eased value to a callback, plus transform moves, turns and scales built on it. A manager
// scene object (found or created on first use) that lives and dies with its scene, tweens
// included (without their completion callbacks). Tween records are pooled: a caller must not
// use a tween after it completed or was cancelled, the record is handed out again. Stands still
// while the application is paused or unfocused and at time scale 0. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/core/Transform.h"
#include "foundation/scheduling/PooledWorkList.h"
#include "foundation/util/SafeInstancedManager.h"

enum class TweenEasing { LINEAR = 0, SMOOTH = 1 };

class TweenEngine : public SafeInstancedManager<TweenEngine> {
public:
    using UpdateCallback = std::function<void(float)>;
    using CompleteCallback = std::function<void()>;

    struct Tween : WorkRecord {
        float duration = 0;
        float delay = 0;  // scaled seconds still to wait before the value moves
        TweenEasing easing = TweenEasing::LINEAR;
        UpdateCallback onUpdate;
        CompleteCallback onComplete;
        bool active = false;
        float progress = 0;  // linear, 0..1

        void Cancel() {
            active = false;
            cancelled = true;
        }
    };
    using TweenHandle = std::shared_ptr<Tween>;

    static float Ease(TweenEasing easing, float progress);

    // Calls onUpdate(0) at once (also with a delay); the tween joins the running ones at the
    // next step.
    static TweenHandle StartTween(float duration, float delay, TweenEasing easing, UpdateCallback onUpdate,
                                  CompleteCallback onComplete, std::string id = "");
    static TweenHandle TweenLinear(float duration, UpdateCallback onUpdate, CompleteCallback onComplete = {},
                                   std::string id = "");
    static TweenHandle TweenLinearDelayed(float duration, float delay, UpdateCallback onUpdate,
                                          CompleteCallback onComplete = {}, std::string id = "");
    // Cancels running tweens with that (non-empty) id; tweens started in this frame are not reached.
    static void CancelById(std::string_view id);
    static int ActiveCount();

    // Transform operations: the start pose is read now; each step sets the pose for the eased
    // value v. Arcs add up × sin(π·v) × height in the space of the position being set. A moved or
    // target transform that has been destroyed is left alone; the tween still completes.
    static TweenHandle ScaleIn(float duration, engine::Transform* transform, CompleteCallback onComplete = {},
                               TweenEasing easing = TweenEasing::LINEAR, std::string id = "");
    static TweenHandle ScaleOut(float duration, engine::Transform* transform,
                                CompleteCallback onComplete = {}, TweenEasing easing = TweenEasing::LINEAR,
                                std::string id = "");
    static TweenHandle MoveTo(float duration, engine::Transform* transform, engine::Vector3 point,
                              CompleteCallback onComplete = {}, TweenEasing easing = TweenEasing::LINEAR,
                              std::string id = "");
    static TweenHandle MoveLocalTo(float duration, engine::Transform* transform, engine::Vector3 localPoint,
                                   CompleteCallback onComplete = {}, TweenEasing easing = TweenEasing::LINEAR,
                                   std::string id = "");
    static TweenHandle MoveToTarget(float duration, engine::Transform* transform, engine::Transform* target,
                                    CompleteCallback onComplete = {},
                                    TweenEasing easing = TweenEasing::LINEAR, std::string id = "");
    static TweenHandle RotateTo(float duration, engine::Transform* transform, engine::Quaternion rotation,
                                CompleteCallback onComplete = {}, TweenEasing easing = TweenEasing::LINEAR,
                                std::string id = "");
    static TweenHandle RotateToTarget(float duration, engine::Transform* transform, engine::Transform* target,
                                      CompleteCallback onComplete = {},
                                      TweenEasing easing = TweenEasing::LINEAR, std::string id = "");
    static TweenHandle MoveRotateTo(float duration, engine::Transform* transform, engine::Vector3 point,
                                    engine::Quaternion rotation, CompleteCallback onComplete = {},
                                    TweenEasing easing = TweenEasing::LINEAR, std::string id = "");
    static TweenHandle MoveRotateToTarget(float duration, engine::Transform* transform,
                                          engine::Transform* target, engine::Quaternion rotation,
                                          CompleteCallback onComplete = {},
                                          TweenEasing easing = TweenEasing::LINEAR, std::string id = "");
    static TweenHandle MoveArc(float duration, engine::Transform* transform, engine::Vector3 point,
                               float height, CompleteCallback onComplete = {},
                               TweenEasing easing = TweenEasing::LINEAR, std::string id = "");
    static TweenHandle MoveArcLocal(float duration, engine::Transform* transform, engine::Vector3 localPoint,
                                    float height, CompleteCallback onComplete = {},
                                    TweenEasing easing = TweenEasing::LINEAR, std::string id = "");
    static TweenHandle MoveArcToTarget(float duration, engine::Transform* transform,
                                       engine::Transform* target, float height,
                                       CompleteCallback onComplete = {},
                                       TweenEasing easing = TweenEasing::LINEAR, std::string id = "");
    static TweenHandle MoveArcTo(float duration, engine::Transform* transform, engine::Transform* target,
                                 engine::Quaternion rotation, float height, CompleteCallback onComplete = {},
                                 TweenEasing easing = TweenEasing::LINEAR, std::string id = "");
    static TweenHandle MoveArcRotate(float duration, engine::Transform* transform, engine::Vector3 point,
                                     engine::Quaternion rotation, float height,
                                     CompleteCallback onComplete = {},
                                     TweenEasing easing = TweenEasing::LINEAR, std::string id = "");
    static TweenHandle MoveArcRotateLocal(float duration, engine::Transform* transform,
                                          engine::Vector3 localPoint, engine::Quaternion localRotation,
                                          float height, CompleteCallback onComplete = {},
                                          TweenEasing easing = TweenEasing::LINEAR, std::string id = "");

    void Update() override;
    void OnApplicationPause(bool pausing) override { paused = pausing; }
    void OnApplicationFocus(bool focused) override { paused = !focused; }

private:
    PooledWorkList<Tween> work_{256};
    bool paused = false;
};
