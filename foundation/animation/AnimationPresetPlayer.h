// AnimationPresetPlayer: plays one entry of an AnimationPreset at a time on an animator: shows the
// entry's props, starts its state, schedules its end on the delayed-action scheduler (real time,
// clipLength / speed), relays the clip's hit and finish animation events (OnAnimationHit,
// OnAnimationFinished, called by name) to the caller's callbacks, and hides the props again.
// Whichever comes first, the clip's finish event or the scheduled end, finishes the play. A scene
// component on the animator's object; the character animator derives from it. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "foundation/animation/AnimationPreset.h"
#include "foundation/scheduling/DelayedInvoker.h"

class AnimationPresetPlayer : public engine::MonoBehaviour {
public:
    using Action = std::function<void()>;

    AnimationPresetPlayer();

    // Hides the current entry's props and forgets it; not playing; animator speed back to 1.
    virtual void ClearCurrent();
    // Takes a private copy of the preset.
    void Awake() override;
    virtual void Stop();
    // An empty type asks whether anything plays; another whether the current entry has that type.
    virtual bool IsPlaying(std::string_view type) const;
    // Ignored while playing unless forced (no callback runs for it); a forced play first finishes
    // the running entry with its own callbacks. A type the preset lacks is logged and reported as
    // an immediate finish (hit, then finished) at the scheduler's next step.
    virtual void Play(const std::string& type, float speed, bool force, Action onFinished, Action onHit);
    virtual void PlayDefault(const std::string& type, Action onFinished, Action onHit);
    // Holds the entry's pose at that normalized time, props shown, without ending anything.
    virtual void SetTime(const std::string& type, float normalizedTime);
    virtual void OnAnimationHit();
    virtual void OnAnimationFinished();

    engine::Ref<engine::Animator> animator;
    engine::Ref<AnimationPreset> preset;
    engine::Event<std::string, float, bool, Action, Action> onAnimationPlay;
    engine::Event<std::string, float> onAnimationSetTime;
    engine::Event<> onAnimationEventHit;
    // Raised at the next finish only: emptied after every raise.
    engine::Event<> onAnimationEventFinished;
    bool isPlaying = false;
    AnimationPreset::AnimationData* CurrentAnimation = nullptr;
    std::optional<DelayedInvoker::Handle> finishHandle;
    // The current play's hit callback; used up by the first hit of the play.
    Action onAnimationHit;
    Action onFinished;
    // The character animator's own action hits.
    Action onAnimationActionHit;
    Action onAnimationActionEventHit;

private:
    AnimationPreset::AnimationData* Find(std::string_view type) const;
};
