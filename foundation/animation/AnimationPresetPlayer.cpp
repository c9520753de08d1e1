/*
 * Runs a play from its start to one shared finish. Play stores the callbacks, shows the props,
 * starts the state and schedules the end; the clip's events arrive as named messages.
 * OnAnimationFinished is where both ways of ending meet: it cancels the scheduled end, raises the
 * hit, clears the current entry and then calls back. CurrentAnimation points into the preset, so
 * the preset must not be swapped or its list changed while an entry is current.
 */
#include "foundation/animation/AnimationPresetPlayer.h"

#include <utility>

#include "engine/diag/Debug.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(AnimationPresetPlayer, "AnimationPresetPlayer", engine::MonoBehaviour) {
    type.Field("animator", &AnimationPresetPlayer::animator).Field("preset", &AnimationPresetPlayer::preset);
}

// The lambdas call virtual methods, so a message reaches the override of a derived class.
AnimationPresetPlayer::AnimationPresetPlayer() {
    RegisterMessage("OnAnimationHit", [this] { OnAnimationHit(); });
    RegisterMessage("OnAnimationFinished", [this] { OnAnimationFinished(); });
}

void AnimationPresetPlayer::ClearCurrent() {
    if (CurrentAnimation) {
        CurrentAnimation->HideEquipItems();
        CurrentAnimation = nullptr;
    }
    isPlaying = false;
    if (animator) animator->set_speed(1);
}

void AnimationPresetPlayer::Awake() {
    // From here on lookups reach the copy, so props have to be attached to this preset's entries
    // and not to the asset's.
    if (preset) preset = engine::Object::Instantiate(preset.get());
}

void AnimationPresetPlayer::Stop() {
    ClearCurrent();
}

// The two questions can differ: after SetTime on an idle player an empty type gives false, while
// the held entry's type gives true.
bool AnimationPresetPlayer::IsPlaying(std::string_view type) const {
    if (type.empty()) return isPlaying;
    return CurrentAnimation && CurrentAnimation->type == type;
}

void AnimationPresetPlayer::Play(const std::string& type, float speed, bool force, Action onFinishedCallback,
                                 Action onHit) {
    if (!force && isPlaying) return;
    AnimationPreset::AnimationData* entry = Find(type);
    if (!entry) {
        engine::Debug::LogWarning(name() + ": the animation preset has no animation of type \"" + type + "\"",
                                  this);
        // Deferred so that a caller is not called back from inside its own Play. The callbacks are
        // captured by value without the component, so they do not depend on it still existing.
        DelayedInvoker::Schedule(
            [onFinishedCallback, onHit] {
                if (onHit) onHit();
                if (onFinishedCallback) onFinishedCallback();
            },
            0);
        return;
    }
    // Has to come before the new callbacks are stored, or this finish would use them up. Testing
    // CurrentAnimation instead of isPlaying also closes a pose held by SetTime, which hides its
    // props.
    if (CurrentAnimation) OnAnimationFinished();
    onAnimationHit = onHit;
    onFinished = onFinishedCallback;
    CurrentAnimation = entry;
    entry->ShowEquipItems();
    if (animator) {
        animator->set_speed(speed);
        animator->Play(entry->sequenceName, -1, 0.0f);
    }
    const engine::Ref<AnimationPresetPlayer> self = this;
    // The delay is the clip's length at the caller's speed: 1.2 seconds at speed 1.5 end after
    // 0.8. The speed must be above 0 for the delay to be finite and positive. The Ref is tested
    // when the action fires, so an end that outlives the component does nothing.
    finishHandle = DelayedInvoker::ScheduleWithHandle(
        [self] {
            if (self) self->OnAnimationFinished();
        },
        entry->clipLength / speed, 1);
    isPlaying = true;
    // Raised last, so listeners already find the entry current and isPlaying set.
    onAnimationPlay.Raise(type, speed, force, onFinishedCallback, onHit);
}

void AnimationPresetPlayer::PlayDefault(const std::string& type, Action onFinishedCallback, Action onHit) {
    Play(type, 1, true, std::move(onFinishedCallback), std::move(onHit));
}

void AnimationPresetPlayer::SetTime(const std::string& type, float normalizedTime) {
    AnimationPreset::AnimationData* entry = Find(type);
    if (!entry) {
        engine::Debug::LogWarning(name() + ": the animation preset has no animation of type \"" + type + "\"",
                                  this);
        return;
    }
    CurrentAnimation = entry;
    entry->ShowEquipItems();
    if (animator) {
        // Speed 0 freezes the state where the next call puts it; 0.5 holds the middle of the clip.
        // isPlaying is left alone and no end is scheduled.
        animator->set_speed(0);
        animator->Play(entry->sequenceName, -1, normalizedTime);
    }
    onAnimationSetTime.Raise(type, normalizedTime);
}

void AnimationPresetPlayer::OnAnimationHit() {
    engine::Debug::Log("on hit here", this);
    // One hit per play: the callback is used up, so the finish (which raises the hit for clips
    // without a hit event) and stray events after the play do not hit again.
    if (onAnimationHit) {
        const Action hit = std::move(onAnimationHit);
        onAnimationHit = nullptr;
        hit();
    }
    // Unlike the callback, the event is raised on every call: a clip with one hit event raises it
    // at that hit and again from the finish.
    onAnimationEventHit.Raise();
}

void AnimationPresetPlayer::OnAnimationFinished() {
    // Without the cancel, a play ended by the clip's own event would be finished a second time by
    // its scheduled end.
    if (finishHandle) {
        DelayedInvoker::Cancel(finishHandle->id);
        finishHandle.reset();
    }
    OnAnimationHit();
    // Stopping before the callback runs clears isPlaying, so the callback can start the next play
    // without forcing it.
    Stop();
    // Emptied before it runs, so a callback that starts the next play keeps that play's callback.
    if (onFinished) {
        const Action callback = std::move(onFinished);
        onFinished = nullptr;
        callback();
    }
    onAnimationEventFinished.Raise();
    onAnimationEventFinished.Clear();
}

// A missing preset looks the same as a missing type, so callers handle both on one path.
AnimationPreset::AnimationData* AnimationPresetPlayer::Find(std::string_view type) const {
    return preset ? preset->Find(type) : nullptr;
}
