// SimpleSoundManager: the game's background music and its short interface and gameplay sounds.
// Sounds are addressed by a text id; several clips may share one, and each play picks one of them
// at random. Music and sounds are muted by the settings screen's two switches. A scene object
// that registers itself when it wakes (or is found in the scene on first use) and survives scene
// changes; callers skip the sound when there is none. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Event.h"
#include "foundation/util/RecordJson.h"
#include "foundation/util/SafeInstancedBehaviour.h"

class SimpleSoundManager : public SafeInstancedBehaviour<SimpleSoundManager> {
public:
    struct Sound {
        std::string id;
        engine::Ref<engine::AudioClip> sound;
    };

    void Awake() override;
    void OnDestroy() override;

    // One clip of the id's group (exact, case-sensitive match), drawn uniformly, as a one-shot on
    // the general source; nothing for an id without clips.
    void PlaySound(std::string_view id);
    void PlayInteract() { PlaySound("Interact"); }
    void PlayCoinNoise() { PlaySound("Coin"); }
    void PlayPositiveAction() { PlaySound("PositiveAction"); }
    void PlayCombatHit() { PlaySound("CombatHit"); }
    void PlayHarvest() { PlaySound("Harvest"); }
    void PlayResourceSell() { PlaySound("ResourceSell"); }
    void PlayWordInteract() { PlaySound("WorldInteract"); }
    void PlayTeleport() { PlaySound("Teleport"); }
    void PlayVictoryBurst() { PlaySound("BigReward"); }

    // Mutes each source whose switch is off.
    void Init();
    void OnSoundChanged(bool enabled);
    void OnMusicChanged(bool enabled);

    engine::Ref<engine::AudioClip> bgMusic;
    std::vector<Sound> sounds;
    engine::Ref<engine::AudioSource> generalSoundSource;
    engine::Ref<engine::AudioSource> backgroundMusicSoundSource;

private:
    engine::SubscriptionId soundSubscription = 0;
    engine::SubscriptionId musicSubscription = 0;
};
FOUNDATION_RECORD_JSON(SimpleSoundManager::Sound)
