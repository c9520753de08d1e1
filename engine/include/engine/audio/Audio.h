// Headless audio: clips are lengths, sources play them on a timeline. Nothing is heard; every
// start and stop is written to AudioTimeline with the game and real time, the clip, the source's
// object, volume, pitch and loop, so tests and tools can see what would have sounded. Sounds run
// on real (unscaled) time like a sound device does, so a time scale of 0 does not stop them;
// AudioListener::pause does. The audio system advances playing sources once per frame after
// Update. Clips are assets owned by the resource cache; sources by their game object.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/storage/Resources.h"

namespace engine {

class GameObject;

// A sound's length and format. Loaded by path from the content folder: content/<path>.json
// ({"length": 1.25}, optionally "channels" and "frequency") or the header of content/<path>.wav.
class AudioClip : public ScriptableObject {
public:
    float length() const { return length_; }  // seconds
    int samples() const;
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }

    // A clip made in code (kept alive for the process, like other assets made in code).
    static AudioClip* Create(std::string name, int lengthSamples, int channels, int frequency,
                             bool stream = false);
    // The clip at content/<path> (.json description, else .wav); nullptr when there is none. A
    // file that is there but unreadable logs an error and reads as absent too.
    static AudioClip* Load(std::string_view path);

private:
    friend struct AudioClipAccess;
    float length_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
};

enum class AudioEventKind { Play, OneShot, Stop, End, Pause, UnPause };

struct AudioTimelineEntry {
    AudioEventKind kind = AudioEventKind::Play;
    float time = 0;          // scaled game time
    float unscaledTime = 0;  // real time since start
    std::string clip;        // the clip's name
    Ref<GameObject> source;
    std::string sourceName;  // kept for after the object is gone
    float volume = 1;        // the source's volume times a one-shot's scale
    float pitch = 1;
    bool loop = false;
    bool mute = false;
};

class AudioTimeline {
public:
    static const std::vector<AudioTimelineEntry>& entries();
    // Entries of that kind (and clip, when given).
    static int Count(AudioEventKind kind, std::string_view clip = {});
    static void Clear();
};

class AudioSource : public Behaviour {
public:
    AudioClip* clip() const { return clip_.get(); }
    void set_clip(AudioClip* clip) { clip_ = clip; }
    float volume() const { return volume_; }
    void set_volume(float v);  // 0..1
    float pitch() const { return pitch_; }
    void set_pitch(float p);  // -3..3
    bool loop() const { return loop_; }
    void set_loop(bool on) { loop_ = on; }
    bool mute() const { return mute_; }
    void set_mute(bool on) { mute_ = on; }
    bool playOnAwake() const { return playOnAwake_; }
    void set_playOnAwake(bool on) { playOnAwake_ = on; }
    float spatialBlend() const { return spatialBlend_; }
    void set_spatialBlend(float b);  // 0 (2D) .. 1 (3D)

    // Seconds into the clip.
    float time() const { return static_cast<float>(time_); }
    void set_time(float seconds);
    // The clip is playing (or waiting out PlayDelayed), or a one-shot still sounds; false while
    // paused.
    bool isPlaying() const;

    // From the start of the clip (or from time(), when set since the last stop); restarts a
    // clip already playing. A disabled source or a missing clip logs a warning and plays nothing.
    void Play();
    void PlayDelayed(float delaySeconds);
    // Plays a clip over whatever else this source plays, at volume() * volumeScale, to its end
    // (Stop ends it early).
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    // Plays a clip at a point on a temporary object that is destroyed once the clip has ended.
    static void PlayClipAtPoint(AudioClip* clip, const Vector3& position, float volume = 1.0f);

    // Engine-internal: advances playback by real seconds.
    void Advance(double seconds);

protected:
    void OnAttached() override;
    void OnComponentEnabledChanged(bool enabled) override;
    void OnBeforeDestroy() override;

private:
    struct Voice {
        Ref<AudioClip> clip;
        double time = 0;
        float volume = 1;
        int startedFrame = -1;  // a voice started this frame advances from the next one
    };
    void Record(AudioEventKind kind, const AudioClip* clip, float volume, bool loop) const;
    void Start();

    Ref<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0;

    bool playing_ = false;
    bool paused_ = false;
    double delay_ = 0;      // real seconds before a delayed play starts
    bool waiting_ = false;  // PlayDelayed has not started yet
    double time_ = 0;
    int startedFrame_ = -1;  // of the main clip
    std::vector<Voice> oneShots_;
};

// The ears of the scene: the master volume and a pause of all sound.
class AudioListener : public Behaviour {
public:
    static float volume();
    static void set_volume(float v);  // 0..1
    static bool pause();
    static void set_pause(bool paused);
};

}  // namespace engine
