// Headless audio: the timeline of starts and stops, isPlaying ending with the clip (scaled by
// pitch, on real time), one-shots, delays, pausing, clips loaded from content.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Resources.h"
#include "engine/time/Time.h"

namespace engine::testing {
namespace {

// Time moves only by Step(frames, seconds per frame), so expected ends can be counted in frames.
// Tests read the timeline from its first entry, so it must be empty when they start.
class AudioTest : public EngineFixture {
protected:
    AudioSource* Source(const char* name = "Speaker") {
        GameObject* go = GameObject::Create(name);
        auto* s = go->AddComponent<AudioSource>();
        // Keeps the source silent until a test starts it, so no extra Play entry shifts the
        // timeline.
        s->set_playOnAwake(false);
        return s;
    }
    // A clip of `seconds` at 1000 samples per second.
    static AudioClip* ClipOf(const char* name, float seconds) {
        return AudioClip::Create(name, static_cast<int>(seconds * 1000), 1, 1000);
    }
};

TEST_F(AudioTest, APlayedClipEndsAfterItsLengthOverPitchOfRealTime) {
    struct Case {
        const char* what;
        float pitch;
        float timeScale;
        int framesUntilEnd;  // of 0.1 s
    };
    // Real length is clip length over pitch: 1 s at pitch 2 lasts 0.5 s, or 5 frames. A time scale
    // of 0 still takes 10 frames, because playback runs on unscaled time.
    const Case cases[] = {{"pitch 1", 1, 1, 10}, {"pitch 2", 2, 1, 5}, {"paused game time", 1, 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one timeline; clearing it makes entries 0 and 1 this case's Play and
        // End.
        AudioTimeline::Clear();
        Time::set_timeScale(c.timeScale);
        AudioSource* s = Source();
        s->set_clip(ClipOf("hit", 1.0f));
        s->set_pitch(c.pitch);
        s->set_volume(0.5f);
        s->Play();
        ASSERT_TRUE(s->isPlaying());
        // Stops one frame short and then takes the last one, so ending too early or too late
        // fails.
        Step(c.framesUntilEnd - 1, 0.1f);
        EXPECT_TRUE(s->isPlaying());
        Step(1, 0.1f);
        EXPECT_FALSE(s->isPlaying());

        const auto& t = AudioTimeline::entries();
        ASSERT_EQ(t.size(), 2u);
        EXPECT_EQ(t[0].kind, AudioEventKind::Play);
        EXPECT_EQ(t[0].clip, "hit");
        EXPECT_EQ(t[0].source.get(), s->gameObject());
        EXPECT_EQ(t[0].volume, 0.5f);
        EXPECT_EQ(t[0].pitch, c.pitch);
        EXPECT_EQ(t[1].kind, AudioEventKind::End);
        EXPECT_NEAR(t[1].unscaledTime - t[0].unscaledTime, 1.0f / c.pitch, 1e-4);
        Object::DestroyImmediate(s->gameObject());
    }
    Time::set_timeScale(1);
}

TEST_F(AudioTest, LoopingPausingAndStoppingShowOnTheTimeline) {
    AudioSource* s = Source();
    s->set_clip(ClipOf("music", 0.5f));
    s->set_loop(true);
    s->Play();
    // 1.2 s of a 0.5 s clip is two full loops plus 0.2 s, the position expected below. Wrapping
    // round adds no End or Play entry.
    Step(12, 0.1f);
    EXPECT_TRUE(s->isPlaying()) << "a looping clip never ends by itself";
    EXPECT_NEAR(s->time(), 0.2f, 1e-4);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Step(5, 0.1f);
    s->UnPause();
    EXPECT_NEAR(s->time(), 0.2f, 1e-4) << "paused time stands";
    // Unlike the source's own Pause, this adds nothing to the timeline, as the list of kinds below
    // shows.
    AudioListener::set_pause(true);
    Step(3, 0.1f);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4) << "the listener's pause holds every source";
    AudioListener::set_pause(false);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    std::vector<AudioEventKind> kinds;
    for (auto& e : AudioTimeline::entries()) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<AudioEventKind>{AudioEventKind::Play, AudioEventKind::Pause,
                                                  AudioEventKind::UnPause, AudioEventKind::Stop}));
    EXPECT_TRUE(AudioTimeline::entries()[0].loop);
}

TEST_F(AudioTest, OneShotsOverlapAndKeepTheSourcePlayingUntilTheLastEnds) {
    AudioSource* s = Source();
    s->set_volume(0.8f);
    s->PlayOneShot(ClipOf("coin", 0.25f), 0.5f);
    // The first coin ends at 0.25 s and the second, started at 0.1 s, at 0.35 s. So at 0.3 s one
    // has ended and the source still plays; at 0.4 s both are done.
    Step(1, 0.1f);
    s->PlayOneShot(ClipOf("coin", 0.25f));
    Step(2, 0.1f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(AudioTimeline::Count(AudioEventKind::End, "coin"), 1);
    Step(1, 0.1f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioTimeline::Count(AudioEventKind::OneShot, "coin"), 2);
    EXPECT_FLOAT_EQ(AudioTimeline::entries()[0].volume, 0.4f) << "volume times the one-shot's scale";

    LogCapture logs;
    // Both refused calls warn and add no entry, so the count stays at 2. The null clip is tried
    // while the source is still enabled, which keeps the two reasons apart.
    s->PlayOneShot(nullptr);
    s->set_enabled(false);
    s->PlayOneShot(ClipOf("coin", 0.25f));
    EXPECT_TRUE(logs.Contains(LogType::Warning, "null AudioClip"));
    EXPECT_TRUE(logs.Contains(LogType::Warning, "disabled audio source"));
    EXPECT_EQ(AudioTimeline::Count(AudioEventKind::OneShot), 2);
}

TEST_F(AudioTest, PlayDelayedStartsLaterAndPlayOnAwakeStartsWhenEnabled) {
    AudioSource* s = Source();
    s->set_clip(ClipOf("bell", 1));
    // A waiting source already counts as playing, but its Play entry is written only when the
    // delay is over: none at 0.2 s, one at 0.3 s.
    s->PlayDelayed(0.25f);
    EXPECT_TRUE(s->isPlaying());
    Step(2, 0.1f);
    EXPECT_EQ(AudioTimeline::Count(AudioEventKind::Play), 0);
    Step(1, 0.1f);
    EXPECT_EQ(AudioTimeline::Count(AudioEventKind::Play), 1);

    GameObject* go = GameObject::Create("Music");
    // Made inactive so that the clip is in place before activation. This source keeps the default
    // playOnAwake, so switching the object on starts it.
    go->SetActive(false);
    auto* music = go->AddComponent<AudioSource>();
    music->set_clip(ClipOf("theme", 10));
    go->SetActive(true);
    EXPECT_TRUE(music->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(music->isPlaying()) << "a deactivated source stops";
    EXPECT_EQ(AudioTimeline::Count(AudioEventKind::Stop, "theme"), 1);
}

TEST_F(AudioTest, PlayClipAtPointUsesATemporaryObjectThatGoesWhenTheClipEnds) {
    AudioSource::PlayClipAtPoint(ClipOf("boom", 0.5f), Vector3(1, 2, 3), 0.7f);
    // Copied, because the timeline can grow during Step. The source handle in the copy turns false
    // once the object is destroyed.
    const auto e = AudioTimeline::entries().at(0);
    ASSERT_TRUE(e.source);
    EXPECT_EQ(e.sourceName, "One shot audio");
    EXPECT_EQ(e.volume, 0.7f);
    EXPECT_EQ(e.source->transform()->position(), Vector3(1, 2, 3));
    Step(6, 0.1f);
    EXPECT_FALSE(e.source) << "destroyed after the clip";
}

TEST_F(AudioTest, ClipsLoadFromADescriptionOrAWavHeader) {
    TempDir dir;
    // The content root is static, so it is saved here and put back at the end.
    const std::string oldRoot = Resources::contentRoot();
    Resources::set_contentRoot(dir.path().string());
    {
        // The streams close by the end of this block, so the files are complete before they are
        // loaded.
        std::ofstream(dir / "click.json") << R"({"length": 0.25})";
        // 8000 samples per second, mono, 16-bit: 4000 bytes of data is a quarter second.
        std::ofstream wav(dir / "beep.wav", std::ios::binary);
        auto u32 = [&](uint32_t v) { wav.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { wav.write(reinterpret_cast<const char*>(&v), 2); };
        wav.write("RIFF", 4);
        // The RIFF size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
        // for the data header make 36, plus the data.
        u32(36 + 4000);
        wav.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(8000);
        u32(16000);
        u16(2);
        u16(16);
        wav.write("data", 4);
        u32(4000);
        wav << std::string(4000, '\0');
        std::ofstream(dir / "broken.wav") << "not a sound";
    }
    AudioClip* click = AudioClip::Load("click");
    ASSERT_NE(click, nullptr);
    EXPECT_FLOAT_EQ(click->length(), 0.25f);
    AudioClip* beep = AudioClip::Load("beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_FLOAT_EQ(beep->length(), 0.25f);
    EXPECT_EQ(beep->frequency(), 8000);
    EXPECT_EQ(beep->samples(), 2000);
    EXPECT_EQ(AudioClip::Load("beep"), beep) << "loaded once";

    LogCapture logs;
    // An absent file gives null quietly, while a file that is there but cannot be read as a sound
    // gives null and an error naming it.
    EXPECT_EQ(AudioClip::Load("missing"), nullptr);
    EXPECT_EQ(logs.ErrorCount(), 0u) << "a missing clip is simply absent";
    EXPECT_EQ(AudioClip::Load("broken"), nullptr);
    EXPECT_TRUE(logs.Contains(LogType::Error, "broken.wav"));
    Resources::set_contentRoot(oldRoot);
}

}  // namespace
}  // namespace engine::testing
