// Headless playback: each source keeps a main voice (its clip) and one-shot voices, each a time
// into its clip that the audio system moves on by real time times pitch; reaching the end of a
// clip that does not loop ends the voice. Every change is written to the timeline.
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/EngineInternal.h"
#include "anim/RuntimeSupport.h"
#include "engine/diag/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/core/Transform.h"

namespace engine {

// Keeps the lower limits of a clip in one place: length at least 0, channels and frequency at
// least 1, whether the values come from Create, a WAV file or the registered fields.
struct AudioClipAccess {
    static void Set(AudioClip& c, float length, int channels, int frequency) {
        c.length_ = std::max(0.0f, length);
        c.channels_ = std::max(1, channels);
        c.frequency_ = std::max(1, frequency);
    }
    static FieldInfo Length() {
        return runtime::PropertyField<AudioClip, float>(
            "length", &AudioClip::length, +[](AudioClip* c, float v) { c->length_ = std::max(0.0f, v); });
    }
    static FieldInfo Channels() {
        return runtime::PropertyField<AudioClip, int>(
            "channels", &AudioClip::channels, +[](AudioClip* c, int v) { c->channels_ = std::max(1, v); });
    }
    static FieldInfo Frequency() {
        return runtime::PropertyField<AudioClip, int>(
            "frequency", &AudioClip::frequency, +[](AudioClip* c, int v) { c->frequency_ = std::max(1, v); });
    }
};

namespace {

struct AudioState {
    std::vector<AudioTimelineEntry> timeline;
    float listenerVolume = 1;
    bool listenerPaused = false;
};

AudioState& State() {
    static AudioState state;
    return state;
}

// A fresh AudioState empties the timeline and puts the listener back to volume 1 and not paused;
// the list of sources belongs to the system and is not touched.
ENGINE_RUN_RESET([] { State() = AudioState(); });

class AudioSystem final : public EngineSystem {
public:
    int order() const override { return 300; }
    void OnUpdate() override {
        // A paused listener skips Advance for every source, so the delays of PlayDelayed stand
        // still too, while each source's own paused_ stays as it was.
        if (State().listenerPaused) return;
        // Unscaled time keeps sound at its own speed when the game's time scale is 0 or changed.
        const double dt = Time::unscaledDeltaTime();
        sources.ForEach([dt](AudioSource* s) { s->Advance(dt); });
    }
    runtime::ActiveList<AudioSource> sources;
};

AudioSystem& System() {
    static AudioSystem system;
    return system;
}

// ---- WAV header ------------------------------------------------------------------------------

uint32_t U32(const uint8_t* p) {
    // Little-endian, put together byte by byte so that neither alignment nor the host's byte order
    // matters: 44 AC 00 00 gives 0xAC44, which is 44100. Each byte is widened before its shift,
    // since p[3] << 24 as an int could reach the sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

struct WavFormat {
    int channels = 0;
    int frequency = 0;
    double length = 0;
};

// The format and length of a RIFF/WAVE file, read from its "fmt " and "data" chunks; false when
// the bytes are not such a file (every size is checked against the bytes there are).
bool ReadWav(const std::vector<uint8_t>& bytes, WavFormat& out) {
    const size_t n = bytes.size();
    if (n < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    uint32_t byteRate = 0;
    bool haveFormat = false;
    // The condition keeps a whole chunk header, four bytes of name and four of size, inside the
    // buffer, so n - body below cannot wrap.
    for (size_t at = 12; at + 8 <= n;) {
        const uint8_t* chunk = bytes.data() + at;
        const uint64_t size = U32(chunk + 4);
        const size_t body = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > n) return false;
            out.channels = U16(bytes.data() + body + 2);
            out.frequency = static_cast<int>(U32(bytes.data() + body + 4));
            byteRate = U32(bytes.data() + body + 8);
            // byteRate is the divisor for the length, so 0 is refused here.
            haveFormat = out.channels > 0 && out.frequency > 0 && byteRate > 0;
            if (!haveFormat) return false;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return false;
            // A streamed file may claim more data than it holds; count what is there.
            const uint64_t available = std::min<uint64_t>(size, n - body);
            // Bytes over bytes per second: 88200 bytes at a byteRate of 176400 last 0.5 s.
            out.length = static_cast<double>(available) / byteRate;
            return true;
        }
        // RIFF pads chunks to an even size, so one of 5 bytes moves on by 6. The sum is done in 64
        // bits and cut to n, so a huge claimed size ends the loop instead of wrapping.
        at = body + static_cast<size_t>(std::min<uint64_t>(size + (size & 1u), n));
    }
    return false;
}

}  // namespace

// ---- clips -----------------------------------------------------------------------------------

int AudioClip::samples() const {
    // The length is kept as float seconds, so the product can land just below a whole number;
    // rounding avoids losing the sample a cast would drop. 0.5 s at 44100 Hz gives 22050.
    return static_cast<int>(std::lround(static_cast<double>(length_) * frequency_));
}

AudioClip* AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency,
                             bool /*stream*/) {
    if (lengthSamples < 0 || channels < 1 || frequency < 1) {
        Debug::LogError("AudioClip.Create: '" + name +
                        "' needs a sample count >= 0, channels >= 1 and frequency >= 1");
        return nullptr;
    }
    auto* clip = ScriptableObject::CreateInstance<AudioClip>();
    clip->set_name(std::move(name));
    AudioClipAccess::Set(*clip, static_cast<float>(static_cast<double>(lengthSamples) / frequency), channels,
                         frequency);
    return clip;
}

AudioClip* AudioClip::Load(std::string_view path) {
    if (auto* clip = Resources::Load<AudioClip>(path)) return clip;
    const std::string file = std::string(path) + ".wav";
    auto bytes = Resources::LoadBytes(file);
    if (!bytes) return nullptr;
    WavFormat format;
    if (!ReadWav(*bytes, format)) {
        Debug::LogError("AudioClip: '" + file + "' is not a WAV file that can be read");
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    AudioClipAccess::Set(*clip, static_cast<float>(format.length), format.channels, format.frequency);
    AudioClip* raw = clip.get();
    // Stored under the path without .wav, the same key Resources::Load is asked for at the top.
    // raw is taken earlier because the move empties clip.
    Resources::Inject(std::string(path), std::move(clip));
    return raw;
}

// ---- timeline --------------------------------------------------------------------------------

const std::vector<AudioTimelineEntry>& AudioTimeline::entries() {
    return State().timeline;
}

// An empty clip name counts the entries of this kind for any clip.
int AudioTimeline::Count(AudioEventKind kind, std::string_view clip) {
    return static_cast<int>(
        std::count_if(State().timeline.begin(), State().timeline.end(),
                      [&](const auto& e) { return e.kind == kind && (clip.empty() || e.clip == clip); }));
}

void AudioTimeline::Clear() {
    State().timeline.clear();
}

// ---- listener --------------------------------------------------------------------------------

float AudioListener::volume() {
    return State().listenerVolume;
}
void AudioListener::set_volume(float v) {
    State().listenerVolume = std::clamp(v, 0.0f, 1.0f);
}
bool AudioListener::pause() {
    return State().listenerPaused;
}
void AudioListener::set_pause(bool paused) {
    State().listenerPaused = paused;
}

// ---- sources ---------------------------------------------------------------------------------

void AudioSource::set_volume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
}
void AudioSource::set_pitch(float p) {
    pitch_ = std::clamp(p, -3.0f, 3.0f);
}
void AudioSource::set_spatialBlend(float b) {
    spatialBlend_ = std::clamp(b, 0.0f, 1.0f);
}

// Without a clip the range is 0 to 0, so the position becomes 0; with a 3 s clip, 5 becomes 3 and
// -1 becomes 0.
void AudioSource::set_time(float seconds) {
    const double length = clip_ ? clip_->length() : 0.0;
    time_ = std::clamp(static_cast<double>(seconds), 0.0, length);
}

// A delayed start still counting down is reported as playing; a pause hides the main voice, the
// delay and the one-shots alike.
bool AudioSource::isPlaying() const {
    if (paused_) return false;
    return playing_ || waiting_ || !oneShots_.empty();
}

// Volume and loop come from the caller because a one-shot has its own volume and does not loop;
// pitch and mute are the source's at this moment. The listener's volume is not part of the entry.
void AudioSource::Record(AudioEventKind kind, const AudioClip* clip, float volume, bool loop) const {
    AudioTimelineEntry e;
    e.kind = kind;
    e.time = Time::time();
    e.unscaledTime = Time::unscaledTime();
    e.clip = clip ? clip->name() : std::string();
    e.source = gameObject();
    e.sourceName = gameObject() ? gameObject()->name() : std::string();
    e.volume = volume;
    e.pitch = pitch_;
    e.loop = loop;
    e.mute = mute_;
    State().timeline.push_back(std::move(e));
}

// Leaves time_ alone, so the callers decide where playback begins. startedFrame_ makes Advance
// pass over the main voice in this frame, whose elapsed time lies before the start.
void AudioSource::Start() {
    playing_ = true;
    paused_ = false;
    startedFrame_ = Time::frameCount();
    Record(AudioEventKind::Play, clip_.get(), volume_, loop_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source", this);
        return;
    }
    if (!clip_) {
        Debug::LogWarning("AudioSource.Play: no clip to play", this);
        return;
    }
    // A restart, also of a paused voice, logs the end of the old run and rewinds. A source that is
    // not playing keeps time_, so on a 3 s clip set_time(2) and then Play begins at 2 s.
    if (playing_) {
        Record(AudioEventKind::Stop, clip_.get(), volume_, loop_);
        time_ = 0;
    }
    waiting_ = false;
    Start();
}

void AudioSource::PlayDelayed(float delaySeconds) {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source", this);
        return;
    }
    if (!clip_) {
        Debug::LogWarning("AudioSource.PlayDelayed: no clip to play", this);
        return;
    }
    // Unlike Play, this gives up the current position in every case. The Play entry is written by
    // Start, which for a positive delay means once Advance has counted delay_ down.
    if (playing_) Record(AudioEventKind::Stop, clip_.get(), volume_, loop_);
    playing_ = false;
    paused_ = false;
    time_ = 0;
    if (delaySeconds <= 0) {
        waiting_ = false;
        Start();
        return;
    }
    waiting_ = true;
    delay_ = delaySeconds;
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) {
        Debug::LogWarning("PlayOneShot was called with a null AudioClip", this);
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source", this);
        return;
    }
    // Fixed at the call, so a later set_volume does not reach this voice. A volume_ of 0.5 with a
    // scale of 0.5 gives 0.25; a negative scale gives 0.
    const float volume = volume_ * std::max(0.0f, volumeScale);
    oneShots_.push_back({clip, 0.0, volume, Time::frameCount()});
    Record(AudioEventKind::OneShot, clip, volume, false);
}

// Logs one Stop for each voice under way. A delay still counting down is dropped without an entry,
// since no Play was logged for it, and a repeated call adds nothing.
void AudioSource::Stop() {
    if (playing_) Record(AudioEventKind::Stop, clip_.get(), volume_, loop_);
    for (const Voice& v : oneShots_) Record(AudioEventKind::Stop, v.clip.get(), v.volume, false);
    oneShots_.clear();
    playing_ = waiting_ = paused_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    // isPlaying covers a pending delay, so that can be paused too and later goes on with the time
    // it had left.
    if (paused_ || !isPlaying()) return;
    paused_ = true;
    Record(AudioEventKind::Pause, clip_.get(), volume_, loop_);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    Record(AudioEventKind::UnPause, clip_.get(), volume_, loop_);
}

void AudioSource::Advance(double seconds) {
    if (paused_) return;
    const int frame = Time::frameCount();
    // The sign of the pitch is dropped: -2 runs forward through the clip at double rate, and 0
    // holds the voices where they are.
    const double rate = std::fabs(pitch_);
    if (waiting_) {
        // The delay runs on real time whatever the pitch, and what it overshoots is not carried
        // into the clip.
        delay_ -= seconds;
        if (delay_ <= 0) {
            waiting_ = false;
            Start();
        }
    } else if (playing_ && startedFrame_ != frame) {
        const double length = clip_ ? clip_->length() : 0.0;
        time_ += seconds * rate;
        if (!clip_) {
            playing_ = false;
        } else if (loop_ && length > 0) {
            // Keeps the remainder on a wrap: a 2 s clip at 1.9 s moved on by 0.3 s continues at
            // 0.2 s, with no End entry. A looping clip of length 0 takes the branch below instead,
            // since fmod by 0 gives NaN.
            time_ = std::fmod(time_, length);
        } else if (time_ >= length) {
            playing_ = false;
            time_ = 0;
            Record(AudioEventKind::End, clip_.get(), volume_, loop_);
        }
    }
    for (size_t i = 0; i < oneShots_.size();) {
        Voice& v = oneShots_[i];
        if (v.startedFrame == frame) {
            ++i;
            continue;
        }
        v.time += seconds * rate;
        if (!v.clip || v.time >= v.clip->length()) {
            // Copied first, because erase invalidates the element v refers to and Record still
            // needs its clip and volume. i stays put, as the next voice has moved into this slot.
            const Voice ended = v;
            oneShots_.erase(oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
            if (ended.clip) Record(AudioEventKind::End, ended.clip.get(), ended.volume, false);
            continue;
        }
        ++i;
    }
}

// Plays a clip on a temporary object of its own. For the lifetime passed to Destroy, a 2 s clip at
// time scale 0.5 gets 1 scaled second, which is 2 real ones; at time scale 0 the floor gives 0.02.
void AudioSource::PlayClipAtPoint(AudioClip* clip, const Vector3& position, float volume) {
    if (!clip) {
        Debug::LogWarning("AudioSource.PlayClipAtPoint: no clip to play");
        return;
    }
    GameObject* go = GameObject::Create("One shot audio");
    go->transform()->set_position(position);
    auto* source = go->AddComponent<AudioSource>();
    // Clip and volume are set before Play, which refuses to start without a clip and logs the
    // volume of that moment.
    source->set_clip(clip);
    source->set_spatialBlend(1);
    source->set_volume(volume);
    source->Play();
    // The object outlives the sound; its destruction runs on scaled time, so stretch it by the
    // time scale (with a floor, so a paused game still lets it go eventually).
    Object::Destroy(go, clip->length() * std::max(Time::timeScale(), 0.01f));
}

void AudioSource::OnAttached() {
    // System() is one shared object, so every source hands in the same pointer.
    Engine::AddSystem(&System());
}

void AudioSource::OnComponentEnabledChanged(bool enabled) {
    if (enabled) {
        System().sources.Add(this);
        if (playOnAwake_ && clip_) Play();
    } else {
        // Off the list the source is no longer advanced. Stop then logs what was cut off and
        // rewinds, so enabling it again does not resume the old position.
        System().sources.Remove(this);
        Stop();
    }
}

void AudioSource::OnBeforeDestroy() {
    // Taken off the list before the object goes, so that OnUpdate does not reach a destroyed
    // source.
    System().sources.Remove(this);
}

}  // namespace engine

// ---- registration ----------------------------------------------------------------------------

ENGINE_REGISTER(engine::AudioClip, "Engine.AudioClip", engine::ScriptableObject) {
    type.fields.push_back(engine::AudioClipAccess::Length());
    type.fields.push_back(engine::AudioClipAccess::Channels());
    type.fields.push_back(engine::AudioClipAccess::Frequency());
}

ENGINE_REGISTER(engine::AudioSource, "Engine.AudioSource", engine::Behaviour) {
    using engine::AudioSource;
    using engine::runtime::PropertyField;
    // The lambdas convert between the field's Ref and the raw pointer that clip and set_clip work
    // with.
    type.fields.push_back(PropertyField<AudioSource, engine::Ref<engine::AudioClip>>(
        "clip", +[](const AudioSource* s) { return engine::Ref<engine::AudioClip>(s->clip()); },
        +[](AudioSource* s, engine::Ref<engine::AudioClip> c) { s->set_clip(c.get()); }));
    // Wired to the setters, so their limits hold for values written through the field: a volume of
    // 1.5 becomes 1.
    type.fields.push_back(
        PropertyField<AudioSource, float>("volume", &AudioSource::volume, &AudioSource::set_volume));
    type.fields.push_back(
        PropertyField<AudioSource, float>("pitch", &AudioSource::pitch, &AudioSource::set_pitch));
    type.fields.push_back(
        PropertyField<AudioSource, bool>("loop", &AudioSource::loop, &AudioSource::set_loop));
    type.fields.push_back(
        PropertyField<AudioSource, bool>("mute", &AudioSource::mute, &AudioSource::set_mute));
    type.fields.push_back(PropertyField<AudioSource, bool>("playOnAwake", &AudioSource::playOnAwake,
                                                           &AudioSource::set_playOnAwake));
    type.fields.push_back(PropertyField<AudioSource, float>("spatialBlend", &AudioSource::spatialBlend,
                                                            &AudioSource::set_spatialBlend));
}

// No fields, because the listener's volume and pause live in the shared AudioState.
ENGINE_REGISTER(engine::AudioListener, "Engine.AudioListener", engine::Behaviour) {}
