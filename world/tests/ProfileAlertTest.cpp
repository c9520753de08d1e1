/*
 * Checks when the dot on the profile button lights and goes out, as the card counts kept in
 * SecurePrefs are compared with those the platform answers. One fixture has no signed-in player,
 * so the answer is zeros; the other signs in and scripts the server's reply. Both add the alert to
 * an inactive object and give it its dot before activating it, so it starts with the dot in place.
 * Counts meant to be seen earlier must be stored before the alert is made.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "PlatformFixture.h"
#include "engine/core/GameObject.h"
#include "foundation/save/SecurePrefs.h"
#include "foundation/tests/ScreenFixture.h"
#include "platform_features/profile/UIProfileScreen.h"
#include "world/hud/ProfileAlert.h"

namespace {

using engine::GameObject;

// The waits used here are multiples of this step, so the cast to a whole number of frames drops
// nothing: 1.5 s is 6 frames.
constexpr float kProfileAlertFrame = 0.25f;

// Without a signed-in player the platform answers no cards: zeros of each kind.
class ProfileAlertTest : public ScreenFixture {
protected:
    static ProfileAlert* MakeAlert() {
        GameObject* object = GameObject::Create("ProfileButton");
        object->SetActive(false);
        auto* alert = object->AddComponent<ProfileAlert>();
        alert->alert = GameObject::Create("Dot");
        alert->alert->transform()->SetParent(object->transform(), false);
        object->SetActive(true);
        Step(1, kProfileAlertFrame);
        return alert;
    }
    static void Seconds(float seconds) { Step(static_cast<int>(seconds / kProfileAlertFrame), kProfileAlertFrame); }
    static void StoredCounts(int bronze, int silver, int gold) {
        SecurePrefs::SetInt(ProfileAlert::kBronzeKey, bronze);
        SecurePrefs::SetInt(ProfileAlert::kSilverKey, silver);
        SecurePrefs::SetInt(ProfileAlert::kGoldKey, gold);
    }
};

TEST_F(ProfileAlertTest, AFreshInstallWithNoCardsNeverShowsTheDot) {
    ProfileAlert* alert = MakeAlert();
    EXPECT_FALSE(alert->alert->activeSelf());
    // Runs past 45 s and 90 s, so a repeated comparison of zeros with an empty store is covered
    // too.
    Seconds(100);
    EXPECT_FALSE(alert->alert->activeSelf());
}

TEST_F(ProfileAlertTest, ChangedCountsLightTheDotAfter45SecondsAndAreStored) {
    StoredCounts(2, 1, 0);  // the request fails: zeros differ from what was seen
    ProfileAlert* alert = MakeAlert();
    // MakeAlert has already run one frame, so this ends at 44.25 s, and the 1.5 s after it at
    // 45.75 s, just past the comparison.
    Seconds(44);
    EXPECT_FALSE(alert->alert->activeSelf()) << "the first comparison comes 45 s after the start";
    Seconds(1.5f);
    EXPECT_TRUE(alert->alert->activeSelf());
    // The default of -1 tells a stored zero from a missing key. The zeros have replaced the 2 and
    // the 1.
    EXPECT_EQ(SecurePrefs::GetInt(ProfileAlert::kBronzeKey, -1), 0);
    EXPECT_EQ(SecurePrefs::GetInt(ProfileAlert::kSilverKey, -1), 0);
}

TEST_F(ProfileAlertTest, OpeningTheProfileHidesTheDotAndItsStateOutlivesTheAlert) {
    auto* profile = MakeScreen<UIProfileScreen>("Profile");
    StoredCounts(0, 0, 3);
    ProfileAlert* alert = MakeAlert();
    Seconds(46);
    ASSERT_TRUE(alert->alert->activeSelf());
    // Destroyed at once, so the old alert is gone before the next one is made and the saved state
    // is all that links the two.
    engine::Object::DestroyImmediate(alert->gameObject());
    EXPECT_TRUE(SecurePrefs::GetBool(ProfileAlert::kLastStateKey, false));

    ProfileAlert* next = MakeAlert();
    EXPECT_TRUE(next->alert->activeSelf()) << "the dot comes back as it was left";
    profile->Show();
    EXPECT_FALSE(next->alert->activeSelf());
    EXPECT_EQ(SecurePrefs::GetInt(ProfileAlert::kGoldKey, -1), 0) << "the stored counts stay";
    // The first comparison replaced the 3 with 0, so this one finds zeros on both sides and leaves
    // the dot off.
    Seconds(46);
    EXPECT_FALSE(next->alert->activeSelf()) << "nothing changed since";
}

// The counts as the platform answers them for the signed-in player.
class ProfileAlertPlatformTest : public platformtests::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        SignInAsUser();
    }
};

TEST_F(ProfileAlertPlatformTest, NewCardsOnThePlatformLightTheDotAndTheSameCountsLaterDoNot) {
    // One bronze card, one gold and no silver, against a store with no counts yet.
    server_->Script("GET", "shardcards/me/glimmora",
                    KorrinSDK::testing::FakeReply{200, R"([{"id":"a","rarity":"bronze"},{"id":"b","rarity":"gold"}])"});
    GameObject* object = GameObject::Create("ProfileButton");
    object->SetActive(false);
    auto* alert = object->AddComponent<ProfileAlert>();
    alert->alert = GameObject::Create("Dot");
    object->SetActive(true);
    Advance(45.5);
    // Advance moves the clock to the comparison, but the reply comes later, so the test pumps
    // until the dot lights.
    ASSERT_TRUE(PumpUntil([&] { return alert->alert->activeSelf(); }));
    EXPECT_EQ(SecurePrefs::GetInt(ProfileAlert::kBronzeKey, -1), 1);
    EXPECT_EQ(SecurePrefs::GetInt(ProfileAlert::kGoldKey, -1), 1);
    EXPECT_EQ(SecurePrefs::GetInt(ProfileAlert::kSilverKey, -1), 0);

    // Put out by hand, so that a second lighting would show.
    alert->alert->SetActive(false);
    Advance(45.5);
    ASSERT_TRUE(PumpUntil([&] { return server_->CountOf("GET", "shardcards/me/glimmora") >= 2; }));
    // Seeing the second request is not enough: its reply must have been handled before an unlit
    // dot proves anything.
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(alert->alert->activeSelf()) << "unchanged counts leave the dot off";
}

}  // namespace
