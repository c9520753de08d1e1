/*
 * Plays looping through two audio sources, one for music and one for one-shots, and keeps their
 * mute state in step with the stored switches. Awake sets up the music, subscribes to the switch
 * events and then applies the current settings through the same handlers. PlaySound gathers the
 * entries that share an id and draws one of them. A missing source is logged once on waking and
 * skipped afterwards.
 */
#include "foundation/audio/SimpleSoundManager.h"

#include "engine/diag/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/audio/SoundSwitches.h"

ENGINE_REGISTER(SimpleSoundManager::Sound, "SimpleSoundManager.Sound") {
    type.Field("id", &SimpleSoundManager::Sound::id).Field("sound", &SimpleSoundManager::Sound::sound);
}
ENGINE_REGISTER(SimpleSoundManager, "SimpleSoundManager", engine::MonoBehaviour) {
    type.Field("bgMusic", &SimpleSoundManager::bgMusic)
        .Field("sounds", &SimpleSoundManager::sounds)
        .Field("generalSoundSource", &SimpleSoundManager::generalSoundSource)
        .Field("backgroundMusicSoundSource", &SimpleSoundManager::backgroundMusicSoundSource);
}

void SimpleSoundManager::Awake() {
    SafeInstancedBehaviour::Awake();
    engine::Object::DontDestroyOnLoad(gameObject());
    if (!generalSoundSource || !backgroundMusicSoundSource)
        engine::Debug::LogError("SimpleSoundManager: an audio source is not set; what it plays stays silent",
                                this);
    if (backgroundMusicSoundSource) {
        backgroundMusicSoundSource->set_clip(bgMusic.get());
        // Started even when the music switch is off, since the switch only mutes the source;
        // turning it on later needs no new Play.
        if (bgMusic) backgroundMusicSoundSource->Play();
    }
    musicSubscription =
        SoundSwitches::onMusicChanged.Subscribe(this, [this](bool on) { OnMusicChanged(on); });
    soundSubscription =
        SoundSwitches::onSoundChanged.Subscribe(this, [this](bool on) { OnSoundChanged(on); });
    // The events report only later flips, so the stored state has to be applied once here.
    Init();
}

// The switch events are static and outlive this object, and their handlers capture it, so both
// must be removed.
void SimpleSoundManager::OnDestroy() {
    SoundSwitches::onMusicChanged.Unsubscribe(musicSubscription);
    SoundSwitches::onSoundChanged.Unsubscribe(soundSubscription);
}

void SimpleSoundManager::PlaySound(std::string_view id) {
    std::vector<const Sound*> group;
    for (const Sound& entry : sounds)
        if (entry.id == id) group.push_back(&entry);
    if (group.empty() || !generalSoundSource) return;
    // Relies on the integer Range leaving out its upper bound: three entries give index 0, 1 or 2.
    // The empty group has already returned, so there is always an entry to draw.
    const Sound* picked =
        group[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(group.size())))];
    // An entry without a clip still takes part in the draw, and picking it plays nothing.
    if (picked->sound) generalSoundSource->PlayOneShot(picked->sound.get());
}

void SimpleSoundManager::Init() {
    OnMusicChanged(SoundSwitches::IsMusicEnabled());
    OnSoundChanged(SoundSwitches::IsSoundEnabled());
}

void SimpleSoundManager::OnSoundChanged(bool enabled) {
    if (generalSoundSource) generalSoundSource->set_mute(!enabled);
}

void SimpleSoundManager::OnMusicChanged(bool enabled) {
    if (backgroundMusicSoundSource) backgroundMusicSoundSource->set_mute(!enabled);
}
