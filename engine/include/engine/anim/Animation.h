// Animation: the simple clip player of older content: a list of clips by name, one playing at a
// time on scaled game time, its events sent by name to the object's behaviours. A clip that does
// not loop stops at its end. Evaluated by the animation system each frame after Update; owned by
// its game object.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

namespace detail {
struct CompiledClip;
}

class Animation : public Behaviour {
public:
    // The clip Play() starts (and, with playAutomatically, the one started when enabled).
    const std::string& clip() const { return defaultClip_; }
    void set_clip(std::string name) { defaultClip_ = std::move(name); }
    bool playAutomatically() const { return playAutomatically_; }
    void set_playAutomatically(bool on) { playAutomatically_ = on; }
    const std::vector<AnimationClip>& clips() const { return clips_; }
    void set_clips(std::vector<AnimationClip> clips) { clips_ = std::move(clips); }

    // Starts the clip from its beginning; false (and a warning) when there is no such clip.
    bool Play();
    bool Play(std::string_view clipName);
    void Stop();
    bool isPlaying() const { return playing_; }
    bool IsPlaying(std::string_view clipName) const { return playing_ && playingName_ == clipName; }
    const AnimationClip* GetClip(std::string_view clipName) const;
    // Adds (or replaces) a clip under a name of its own.
    void AddClip(AnimationClip clip, std::string newName);
    int GetClipCount() const { return static_cast<int>(clips_.size()); }

    // Engine-internal: one step of the playing clip.
    void Evaluate(float deltaTime);

protected:
    void OnAttached() override;
    void OnComponentEnabledChanged(bool enabled) override;
    void OnBeforeDestroy() override;

private:
    std::string defaultClip_;
    bool playAutomatically_ = true;
    std::vector<AnimationClip> clips_;
    bool playing_ = false;
    std::string playingName_;
    std::shared_ptr<const detail::CompiledClip> playingClip_;  // the clip as it was when played
    double time_ = 0;
    bool fresh_ = false;
    int generation_ = 0;
};

}  // namespace engine
