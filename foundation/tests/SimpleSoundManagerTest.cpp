/*
 * Builds a sound manager from pairs of id and clip, then judges it by the mute flags of its two
 * sources and by the events an audio timeline records. Stored switches are written before the
 * manager is made, and later changes reach it through the SoundSwitches events. The last test
 * follows the manager's life: it has to leave the listener list when it is destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ScreenFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "foundation/audio/SoundSwitches.h"

namespace {

using engine::AudioEventKind;
using engine::AudioTimeline;
using engine::PlayerPrefs;

class SoundManagerTest : public ScreenFixture {};

TEST_F(SoundManagerTest, StoredSwitchesMuteFromTheStartAndTheSettingsEventsFlipThem) {
    // Written before the manager exists, since the mute state is expected from the start.
    // MusicEnabled is not set here and the music is expected to be audible, so an absent switch
    // counts as on.
    PlayerPrefs::SetInt("SoundEnabled", 0);
    SimpleSoundManager* sounds = MakeSoundManager({{"Interact", "click"}});
    EXPECT_EQ(AudioTimeline::Count(AudioEventKind::Play, "theme"), 1) << "the music starts on waking";
    EXPECT_FALSE(sounds->backgroundMusicSoundSource->mute());
    EXPECT_TRUE(sounds->generalSoundSource->mute());

    // The stored value and the event change together, so the check holds whether the listener
    // reads the argument or the preference.
    PlayerPrefs::SetInt("SoundEnabled", 1);
    SoundSwitches::onSoundChanged.Raise(true);
    EXPECT_FALSE(sounds->generalSoundSource->mute());
    PlayerPrefs::SetInt("MusicEnabled", 0);
    SoundSwitches::onMusicChanged.Raise(false);
    EXPECT_TRUE(sounds->backgroundMusicSoundSource->mute());
}

TEST_F(SoundManagerTest, MusicSwitchedOffIsMutedFromTheStart) {
    PlayerPrefs::SetInt("MusicEnabled", 0);
    SimpleSoundManager* sounds = MakeSoundManager({});
    EXPECT_TRUE(sounds->backgroundMusicSoundSource->mute());
    EXPECT_FALSE(sounds->generalSoundSource->mute());
}

TEST_F(SoundManagerTest, AnIdSharedByClipsPlaysEachOfThemAtRandom) {
    // Another id sits between the coin clips, so the matches have to be gathered from the whole
    // list and not from one unbroken run.
    SimpleSoundManager* sounds =
        MakeSoundManager({{"Coin", "coin1"}, {"Harvest", "snip"}, {"Coin", "coin2"}, {"Coin", "coin3"}});
    // With an even pick among three clips, 30 plays miss some clip with a chance of about 3 ×
    // (2/3)^30, or 1 in 60,000, so the set comparison is steady.
    for (int i = 0; i < 30; ++i) sounds->PlayCoinNoise();
    std::set<std::string> played;
    int total = 0;
    for (const auto& entry : AudioTimeline::entries())
        if (entry.kind == AudioEventKind::OneShot) {
            played.insert(entry.clip);
            ++total;
        }
    EXPECT_EQ(total, 30);
    EXPECT_EQ(played, (std::set<std::string>{"coin1", "coin2", "coin3"}));
}

TEST_F(SoundManagerTest, IdsMatchExactlyAndEachNamedSoundPlaysItsId) {
    // Each clip carries the name of its id, so a count per name shows which id a method asked for.
    SimpleSoundManager* sounds = MakeSoundManager({{"Interact", "Interact"},
                                                   {"Coin", "Coin"},
                                                   {"PositiveAction", "PositiveAction"},
                                                   {"CombatHit", "CombatHit"},
                                                   {"Harvest", "Harvest"},
                                                   {"ResourceSell", "ResourceSell"},
                                                   {"WorldInteract", "WorldInteract"},
                                                   {"Teleport", "Teleport"},
                                                   {"BigReward", "BigReward"},
                                                   {"complete", "complete"}});
    // An id in the wrong case and an unknown id play nothing. Both come before the named calls
    // because the count below covers the whole timeline.
    sounds->PlaySound("interact");
    sounds->PlaySound("Missing");
    EXPECT_EQ(AudioTimeline::Count(AudioEventKind::OneShot), 0);
    sounds->PlayInteract();
    sounds->PlayCoinNoise();
    sounds->PlayPositiveAction();
    sounds->PlayCombatHit();
    sounds->PlayHarvest();
    sounds->PlayResourceSell();
    sounds->PlayWordInteract();
    sounds->PlayTeleport();
    sounds->PlayVictoryBurst();
    sounds->PlaySound("complete");
    for (const char* id : {"Interact", "Coin", "PositiveAction", "CombatHit", "Harvest", "ResourceSell",
                           "WorldInteract", "Teleport", "BigReward", "complete"})
        EXPECT_EQ(OneShots(id), 1) << id;
}

TEST_F(SoundManagerTest, TheManagerOutlivesSceneChangesAndLetsGoOfTheSettingsWhenDestroyed) {
    const size_t listenersBefore = SoundSwitches::onSoundChanged.Count();
    SimpleSoundManager* sounds = MakeSoundManager({});
    EXPECT_EQ(SimpleSoundManager::instance(), sounds);
    EXPECT_EQ(sounds->gameObject()->scene()->name(), "DontDestroyOnLoad");
    EXPECT_EQ(SoundSwitches::onSoundChanged.Count(), listenersBefore + 1);
    engine::Object::Destroy(sounds->gameObject());
    Step();
    EXPECT_EQ(SimpleSoundManager::instance(), nullptr);
    EXPECT_EQ(SoundSwitches::onSoundChanged.Count(), listenersBefore);
    // Raised with the manager gone: a listener left behind would run on a destroyed object.
    SoundSwitches::onSoundChanged.Raise(false);
}

}  // namespace
