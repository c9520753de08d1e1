// The simple clip player: one clip at a time, events passed by the step sent after it, a clip
// that does not loop stopping once its end has been reached.
#include "engine/anim/Animation.h"

#include "anim/CompiledController.h"
#include "anim/RuntimeSupport.h"
#include "engine/diag/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// Steps the enabled Animation components by Time::deltaTime. A component joins the list in
// OnComponentEnabledChanged and leaves it there or in OnBeforeDestroy, so a disabled one is not
// stepped from here.
class AnimationSystem final : public EngineSystem {
public:
    int order() const override { return 101; }  // right after the animators
    void OnUpdate() override {
        animations.ForEach([](Animation* a) { a->Evaluate(Time::deltaTime()); });
    }
    runtime::ActiveList<Animation> animations;
};

AnimationSystem& System() {
    static AnimationSystem system;
    return system;
}

}  // namespace

// Linear search by exact name. The result points into clips_, so it must not be kept across an
// AddClip, which may reallocate the vector.
const AnimationClip* Animation::GetClip(std::string_view clipName) const {
    for (const auto& c : clips_)
        if (c.name == clipName) return &c;
    return nullptr;
}

void Animation::AddClip(AnimationClip clip, std::string newName) {
    clip.name = std::move(newName);
    // A clip with the same name is replaced in place, so adding a name twice leaves one entry for
    // GetClip to find.
    for (auto& c : clips_)
        if (c.name == clip.name) {
            c = std::move(clip);
            return;
        }
    clips_.push_back(std::move(clip));
}

bool Animation::Play() {
    return Play(defaultClip_);
}

bool Animation::Play(std::string_view clipName) {
    const AnimationClip* clip = GetClip(clipName);
    if (!clip) {
        Debug::LogWarning("Animation: no clip named '" + std::string(clipName) + "'", this);
        return false;
    }
    // An unknown name has already returned above, so a failed Play leaves the running clip as it
    // was.
    playingClip_ = std::make_shared<const detail::CompiledClip>(detail::CompileClip(*clip, 0.0));
    playing_ = true;
    playingName_ = std::string(clipName);
    time_ = 0;
    fresh_ = true;
    // Tells an Evaluate that is still sending events that its clip has been replaced; it then
    // drops the rest of the old clip's events.
    ++generation_;
    return true;
}

void Animation::Stop() {
    playing_ = false;
    ++generation_;
}

void Animation::Evaluate(float deltaTime) {
    if (!playing_ || !isActiveAndEnabled() || !playingClip_) return;
    const std::shared_ptr<const detail::CompiledClip> held = playingClip_;  // a handler may play another
    const detail::CompiledClip& clip = *held;
    const double from = time_, to = from + deltaTime;
    std::vector<const AnimationEvent*> events;
    detail::CollectPassedEvents(clip, from, to, fresh_, events);
    // A zero step leaves the mark set, so an event at the very start is still due when time first
    // moves.
    if (to != from) fresh_ = false;
    time_ = to;
    // With length 1, time 0.95 and step 0.1, the time becomes 1.05 and playing stops. Events
    // collected in this step are still sent, because the loop below checks the generation and not
    // playing_.
    if (!clip.loop && time_ >= clip.length) playing_ = false;

    // A handler can destroy this component, so self is tested before a member is read.
    const Ref<Animation> self(this);
    const int generation = generation_;
    for (const AnimationEvent* e : events) {
        if (!self || !isActiveAndEnabled() || generation_ != generation) return;
        gameObject()->SendMessage(e->functionName, detail::EventMessageArg(e->argument));
    }
}

void Animation::OnAttached() {
    Engine::AddSystem(&System());
}

void Animation::OnComponentEnabledChanged(bool enabled) {
    if (enabled) {
        System().animations.Add(this);
        if (playAutomatically_ && !defaultClip_.empty()) Play();
    } else {
        System().animations.Remove(this);
        Stop();
    }
}

void Animation::OnBeforeDestroy() {
    System().animations.Remove(this);
}

}  // namespace engine

ENGINE_REGISTER(engine::Animation, "Engine.Animation", engine::Behaviour) {
    using engine::Animation;
    using engine::runtime::PropertyField;
    type.fields.push_back(
        PropertyField<Animation, std::string>("clip", &Animation::clip, &Animation::set_clip));
    type.fields.push_back(PropertyField<Animation, std::vector<engine::AnimationClip>>(
        "clips", &Animation::clips, &Animation::set_clips));
    type.fields.push_back(PropertyField<Animation, bool>("playAutomatically", &Animation::playAutomatically,
                                                         &Animation::set_playAutomatically));
}
