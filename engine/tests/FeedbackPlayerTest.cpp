/*
 * Plays lists of feedbacks through a FeedbackPlayer and checks when each one ran, how the sequence
 * ends and that copies keep the settings. A test builds a player, starts it with PlayFeedbacks,
 * advances time with Step in frames of 0.05 s and then filters the player's records by label into
 * sequence times. Plays happen on frame boundaries, so the expected times are multiples of the
 * frame length. Haptic feedbacks also leave a record in HapticPatterns, which is read there.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "WallClockScope.h"
#include "engine/platform/FeedbackPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HapticPatterns.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/time/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine::testing {
namespace {

using Preset = HapticPatterns::PresetType;

class FeedbackTest : public EngineFixture {
protected:
    static FeedbackPlayer* Player(std::vector<Feedback> feedbacks) {
        auto* p = GameObject::Create("Feel")->AddComponent<FeedbackPlayer>();
        p->set_feedbacks(std::move(feedbacks));
        return p;
    }
    // Sequence times of the plays of one feedback.
    static std::vector<float> PlaysOf(const FeedbackPlayer* p, const std::string& label) {
        std::vector<float> out;
        for (const auto& r : p->played())
            if (r.event == FeedbackRecord::Event::Play && r.label == label) out.push_back(r.sequenceTime);
        return out;
    }
    static void ExpectTimes(const std::vector<float>& got, const std::vector<float>& want) {
        // The assert leaves only this helper, but it does so before the loop could index past the
        // shorter list. The tolerance below absorbs the rounding of summed frame times.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << "play " << i;
    }
};

TEST_F(FeedbackTest, PlayRunsEveryActiveFeedbackAndRepeatsAtItsDelay) {
    Feedback shake{"Shake", FeedbackKind::ScreenShake};
    shake.duration = 0.3f;
    Feedback flash{"Flash", FeedbackKind::Flash};
    flash.repeatForever = true;
    flash.delayBetweenRepeats = 0.25f;
    flash.duration = 0.1f;
    Feedback buzz{"Buzz", FeedbackKind::Haptic};
    buzz.hapticPreset = Preset::Success;
    FeedbackPlayer* p = Player({shake, flash, buzz});

    ASSERT_NE(p->GetFeedbackWithLabel("Flash"), nullptr);
    EXPECT_EQ(p->GetFeedbackWithLabel("Flash")->kind, FeedbackKind::Flash);
    EXPECT_EQ(p->GetFeedbackWithLabel("Nope"), nullptr);

    p->PlayFeedbacks();
    EXPECT_TRUE(p->IsPlaying());
    ASSERT_EQ(p->played().size(), 3u) << "the first plays come at once";
    ASSERT_EQ(HapticPatterns::played().size(), 1u);
    EXPECT_EQ(HapticPatterns::played()[0].preset, Preset::Success);

    Step(20, 0.05f);  // 1 s
    // The delay counts from start to start: the duration of 0.1 does not stretch the 0.25 period,
    // and the fifth play falls on the twentieth frame.
    ExpectTimes(PlaysOf(p, "Flash"), {0, 0.25f, 0.5f, 0.75f, 1.0f});
    ExpectTimes(PlaysOf(p, "Shake"), {0});
    EXPECT_TRUE(p->IsPlaying()) << "a feedback that repeats forever keeps it going";

    p->StopFeedbacks();
    EXPECT_FALSE(p->IsPlaying());
    // Stopping appends a record of its own, which is why PlaysOf filters by event as well as by
    // label.
    EXPECT_EQ(p->played().back().event, FeedbackRecord::Event::Stop);
    Step(10, 0.05f);
    EXPECT_EQ(PlaysOf(p, "Flash").size(), 5u);
}

TEST_F(FeedbackTest, SwitchingAndRetimingAFeedbackWhileItRepeats) {
    Feedback flash{"Flash", FeedbackKind::Flash};
    flash.repeatForever = true;
    flash.delayBetweenRepeats = 0.2f;
    FeedbackPlayer* p = Player({flash});
    p->PlayFeedbacks();
    // Points at the player's own feedback, so the edits below reach the sequence that is already
    // running.
    Feedback* f = p->GetFeedbackWithLabel("Flash");
    f->active = false;
    Step(10, 0.05f);  // 0.5 s switched off
    EXPECT_EQ(PlaysOf(p, "Flash").size(), 1u);
    EXPECT_TRUE(p->IsPlaying()) << "switched off, it can still come back";

    f->active = true;
    f->delayBetweenRepeats = 0.5f;
    f->duration = 0.15f;
    Step(1, 0.05f);  // due long ago: plays now, not in a burst
    Step(12, 0.05f);
    // The plays missed while inactive are dropped. The late one comes at 0.55, the first frame
    // after switching on, and the new delay counts from there: 0.55 + 0.5 = 1.05.
    ExpectTimes(PlaysOf(p, "Flash"), {0, 0.55f, 1.05f});
    EXPECT_FLOAT_EQ(p->played().back().duration, 0.15f);
}

TEST_F(FeedbackTest, AFiniteSequenceEndsAfterItsLastPlayHasRun) {
    Feedback pop{"Pop", FeedbackKind::Scale};
    pop.duration = 0.3f;
    // Counts the repeats after the first play, so 1 gives two plays.
    pop.repeatCount = 1;
    pop.delayBetweenRepeats = 0.4f;
    Feedback off{"Off", FeedbackKind::Camera};
    off.active = false;
    FeedbackPlayer* p = Player({pop, off});
    p->PlayFeedbacks();
    Step(13, 0.05f);  // 0.65 s: the second play (at 0.4) still runs
    EXPECT_TRUE(p->IsPlaying());
    // The second play ends at 0.4 + 0.3 = 0.7. The checks at 0.65 and 0.75 lie on either side of
    // it, clear of rounding.
    Step(2, 0.05f);
    EXPECT_FALSE(p->IsPlaying());
    ExpectTimes(PlaysOf(p, "Pop"), {0, 0.4f});
    EXPECT_TRUE(PlaysOf(p, "Off").empty());

    p->gameObject()->SetActive(false);
    p->PlayFeedbacks();
    EXPECT_FALSE(p->IsPlaying()) << "an inactive player plays nothing";
}

TEST_F(FeedbackTest, FeedbacksAreSerialisedSoCopiesKeepThem) {
    Feedback flash{"Flash", FeedbackKind::Flash};
    flash.delayBetweenRepeats = 0.7f;
    FeedbackPlayer* p = Player({flash});
    const Json j = TypeRegistry::ToJson(*TypeRegistry::Find<FeedbackPlayer>(), p);
    // The kind is stored by name, not as a number.
    EXPECT_EQ(j["feedbacks"][0]["kind"], "Flash");
    auto* copy = Object::Instantiate(p->gameObject())->GetComponent<FeedbackPlayer>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetFeedbackWithLabel("Flash"), nullptr);
    EXPECT_FLOAT_EQ(copy->GetFeedbackWithLabel("Flash")->delayBetweenRepeats, 0.7f);
}

}  // namespace
}  // namespace engine::testing
