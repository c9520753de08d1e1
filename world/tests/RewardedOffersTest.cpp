/*
 * Runs rewarded-video offers against a simulated ad kit and checks what a watched or a failed
 * video grants. Builder methods create a screen or popup with its fields filled in; a test then
 * advances time in fixed frames until the offer is due, scripts the video's outcome with Video,
 * clicks, and lets SettleAds finish the ad before it reads the result. Offers with the same group
 * name compete for one slot, so tests give separate groups to offers that must not hold each other
 * back.
 */
#include <gtest/gtest.h>

#include "AdKitServing.h"
#include "sims/MediationSims.h"

#include <string>
#include <vector>

#include "LogCapture.h"
#include "ads/core/AdsManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/tests/ScreenFixture.h"
#include "foundation/ui/SmallWidgets.h"
#include "progression/economy/Wallet.h"
#include "progression/tests/EconomyFixture.h"
#include "progression/upgrades/PurchaseButton.h"
#include "progression/upgrades/TimedUpgradeManager.h"
#include "world/offers/RewardedOffers.h"

namespace {

using engine::GameObject;

// A quarter second is exact in binary floating point, so adding it up gives whole seconds without
// rounding and a 2 s wait ends on frame 8, not one frame late.
constexpr float kRewardedOffersFrame = 0.25f;

// A purchasable that only counts its levels.
class CountingPurchasable : public Vanto::Core::IPurchasable {
public:
    engine::SubscriptionId AddLevelChangedListener(Listener) override { return 0; }
    void RemoveLevelChangedListener(engine::SubscriptionId) override {}
    void NotifyLevelChanged() override {}
    CurrencyReference Currency() const override { return CurrencyReference("money"); }
    bool IsPurchased() const override { return level > 0; }
    int Level() const override { return level; }
    int MaxLevel() const override { return 0; }
    double Cost() const override { return 10; }
    // This and CanWatchRewarded stay true at any level, so the purchasable itself never refuses a
    // grant and the tests see the rules of the offer alone.
    bool CanLevelUp() const override { return true; }
    bool CanWatchRewarded() const override { return true; }
    std::string Id() const override { return "speed"; }
    // No money is taken and no listener is told, so level is simply the number of calls made on
    // this object.
    void LevelUp() override { ++level; }
    int level = 0;
};

// Adds builders and time helpers for offers to the economy fixture. Every screen from
// MakeOfferScreen is bound to the same purchasable, so levels granted through different screens of
// one test add up in it. gtest constructs a new fixture for each test, which starts it again at
// level 0.
class RewardedOffersTest : public ScreenFixtureOf<EconomyFixture> {
protected:
    void SetUp() override {
        ScreenFixtureOf::SetUp();
    }
    static void Frame(int count = 1) { Step(count, kRewardedOffersFrame); }
    // Adding 0.5 before the cast rounds to the nearest frame: 2 s gives 2 / 0.25 + 0.5 = 8.5, cut
    // to 8. Without it a quotient a hair under 8 would lose a frame and the offer would not be due
    // yet.
    static void Seconds(float seconds) { Frame(static_cast<int>(seconds / kRewardedOffersFrame + 0.5f)); }
    // Call it before the click whose video it decides. The scripted outcome stays in force for
    // later clicks until another call replaces it.
    static void Video(bool watched) {
        adstests::StartAdKit();
        adstests::ScriptRewarded(true, watched);
    }
    // Lists the ad types in the order they were shown, failed videos included. It returns a copy,
    // so a result already taken does not change when more videos run.
    static std::vector<std::string> Videos() { return engine::sim::MediationSdkSim::Get().rewardedShows; }

    // A screen under a purchase button, whose timed offer comes after exactly `wait` seconds.
    RewardedOfferScreen* MakeOfferScreen(const std::string& name, const std::string& group, float wait,
                                         float offerTime = 8) {
        GameObject* holder = GameObject::Create(name + "Button");
        auto* button = holder->AddComponent<PurchaseButton>();
        // The button gets a pointer to a member of the fixture, which stays valid until after
        // TearDown.
        button->Bind(&purchasable);
        auto* screen = MakeScreen<RewardedOfferScreen>(name, [&](RewardedOfferScreen* s) {
            // Nothing here sets the screen's purchaseButton, though the tests use it: this parent
            // is the link to the button that the setup provides.
            s->transform()->SetParent(holder->transform(), false);
            s->offerGroup = group;
            // Equal bounds leave the wait no room to vary, so a test can count frames to the
            // moment the offer falls due.
            s->minTimeUntilFOMO = s->maxTimeUntilFOMO = wait;
            s->fomoOfferTime = offerTime;
            s->regularOffer = GameObject::Create(name + "Regular");
            s->fomoOffer = GameObject::Create(name + "Fomo");
            s->fomoCountdownTimer = GameObject::Create(name + "Countdown")->AddComponent<engine::Text>();
            s->fomoRvType = AdVariantReference("RV_Fomo");
            // Kept in no field of the screen: being under the panel is what puts it among the
            // panel's buttons, where Interactable looks for it.
            auto* watch = GameObject::Create(name + "Watch")->AddComponent<engine::Button>();
            watch->transform()->SetParent(s->panel->transform(), false);
        });
        return screen;
    }
    // Unlike MakeOfferScreen it needs no purchase button above it. The offer time is fixed at 2.5
    // s, a fraction chosen so that the countdown test can see it taken up to 3.
    RewardedOfferPopup* MakePopup(const std::string& name, const std::string& group, float wait) {
        return MakeScreen<RewardedOfferPopup>(name, [&](RewardedOfferPopup* p) {
            p->offerGroup = group;
            p->minTimeUntilFOMO = p->maxTimeUntilFOMO = wait;
            p->fomoOfferTime = 2.5f;
            p->fomoCountdownTimer = GameObject::Create(name + "Countdown")->AddComponent<engine::Text>();
            p->rvType = AdVariantReference("RV_Popup");
            auto* watch = GameObject::Create(name + "Watch")->AddComponent<engine::Button>();
            watch->transform()->SetParent(p->panel->transform(), false);
        });
    }
    // Looks at the first button alone, the one the test setups place under the panel. Locked
    // buttons that are not released after an ad show up here as false.
    static bool Interactable(const UIPanel* panel) { return panel->buttons.at(0)->interactable(); }

    CountingPurchasable purchasable;
};

TEST_F(RewardedOffersTest, OnlyOneScreenOfAGroupShowsItsTimedOfferAtATime) {
    engine::testing::LogCapture log;
    RewardedOfferScreen* first = MakeOfferScreen("Speed", "upgrades", 2);
    RewardedOfferScreen* second = MakeOfferScreen("Income", "upgrades", 2);
    RewardedOfferScreen* other = MakeOfferScreen("Gems", "shop", 2);
    EXPECT_TRUE(first->regularOffer->activeSelf());
    EXPECT_FALSE(first->fomoOffer->activeSelf());
    // All three offers fall due together. The screen made first takes the slot of "upgrades", so
    // second is refused, while other has "shop" to itself.
    Seconds(2);
    EXPECT_TRUE(first->fomoOffer->activeSelf());
    EXPECT_FALSE(first->regularOffer->activeSelf());
    EXPECT_FALSE(second->fomoOffer->activeSelf()) << "the group already shows one";
    EXPECT_TRUE(other->fomoOffer->activeSelf()) << "another group is not held back";
    EXPECT_TRUE(RewardedOfferScreen::IsGroupFomoShowing("upgrades"));
    // The logged flag tells whether the group was already showing an offer, not whether this one
    // came up: True once for second, False for first and for other.
    EXPECT_EQ(log.Count(engine::LogType::Log, "FOMO Offer ready - True"), 1u);
    EXPECT_EQ(log.Count(engine::LogType::Log, "FOMO Offer ready - False"), 2u);
}

TEST_F(RewardedOffersTest, TheTimedOfferCountsDownWholeSecondsTakenUpFromItsTime) {
    struct Case {
        float offerTime;
        const char* firstTick;
        float lastsSeconds;
    };
    // 8.2 is taken up to 9, so the offer shows "9" when it appears, is still up 8 s later and
    // closes at 9 s. A whole 8 is not raised and closes at 8 s.
    for (const Case c : {Case{8.2f, "9", 9}, Case{8, "8", 8}}) {
        SCOPED_TRACE(c.offerTime);
        // The screen of the first case lives on during the second. The tick in the name and group
        // keeps them apart ("g9" and "g8"), so a later offer of the old screen cannot take the new
        // one's slot.
        RewardedOfferScreen* screen = MakeOfferScreen("Speed" + std::string(c.firstTick), "g" + std::string(c.firstTick), 1,
                                                      c.offerTime);
        Seconds(1);
        ASSERT_TRUE(screen->fomoOffer->activeSelf());
        EXPECT_EQ(screen->fomoCountdownTimer->text(), c.firstTick);
        Seconds(c.lastsSeconds - 1);
        EXPECT_TRUE(screen->fomoOffer->activeSelf());
        Seconds(1);
        EXPECT_EQ(screen->fomoCountdownTimer->text(), "0");
        EXPECT_FALSE(screen->fomoOffer->activeSelf()) << "the regular face is back";
        EXPECT_TRUE(screen->regularOffer->activeSelf());
    }
}

TEST_F(RewardedOffersTest, AWatchedTimedOfferGrantsItsLevelsAndAFailedOneOnlyUnlocksTheButtons) {
    RewardedOfferScreen* screen = MakeOfferScreen("Speed", "upgrades", 1);
    int completions = 0;
    screen->purchaseButton->onPurchaseCompleted.Subscribe([&] { ++completions; });
    Seconds(1);
    ASSERT_TRUE(screen->fomoOffer->activeSelf());
    Video(false);
    screen->OnClickFOMOOffer();
    adstests::SettleAds();
    // The failed video grants nothing, yet the button must be released, or the player could not
    // try the offer again.
    EXPECT_TRUE(Interactable(screen));
    EXPECT_TRUE(screen->fomoOffer->activeSelf()) << "the timed offer stays up with its countdown";
    EXPECT_EQ(purchasable.level, 0);
    Video(true);
    screen->OnClickFOMOOffer();
    adstests::SettleAds();
    // One video gives all three levels. The builder sets no level count, so the 3 comes from the
    // screen itself.
    EXPECT_EQ(purchasable.level, 3);
    EXPECT_EQ(completions, 3) << "one completion event per free level";
    EXPECT_FALSE(screen->fomoOffer->activeSelf());
    EXPECT_EQ(Videos(), (std::vector<std::string>{"RV_Fomo", "RV_Fomo"}));

    screen->useCustomCallbacks = true;
    int custom = 0;
    screen->onWatchedFomoRv.Subscribe([&] { ++custom; });
    // The watched offer has closed and the 1 s wait runs again, which gives the same screen a
    // second offer to click.
    Seconds(1);
    // Video is not called again: the watched outcome scripted above still applies.
    screen->OnClickFOMOOffer();
    adstests::SettleAds();
    EXPECT_EQ(custom, 1);
    EXPECT_EQ(purchasable.level, 3) << "custom callbacks replace the levels";
}

TEST_F(RewardedOffersTest, ScreensAndPopupsOfAGoneSceneNoLongerHoldTheirGroupBack) {
    RewardedOfferScreen* gone = MakeOfferScreen("Old", "upgrades", 1);
    Seconds(1);
    ASSERT_TRUE(gone->fomoOffer->activeSelf());
    // Destroys the holder, and the screen below it, while the offer is up, so the group's slot is
    // taken at that moment. The pointer gone must not be used after this line.
    engine::Object::DestroyImmediate(gone->transform()->parent()->gameObject());
    RewardedOfferScreen* fresh = MakeOfferScreen("New", "upgrades", 1);
    Seconds(1);
    EXPECT_TRUE(fresh->fomoOffer->activeSelf());
    EXPECT_EQ(RewardedOfferScreen::offers.size(), 1u) << "the list forgets the screen that is gone";

    RewardedOfferPopup* oldPopup = MakePopup("OldPopup", "popups", 1);
    Seconds(1);
    ASSERT_TRUE(oldPopup->IsShowing());
    // The same check for popups: it is destroyed while showing, and its group must be free for the
    // next popup.
    engine::Object::DestroyImmediate(oldPopup->gameObject());
    RewardedOfferPopup* popup = MakePopup("Popup", "popups", 1);
    Seconds(1);
    EXPECT_TRUE(popup->IsShowing());
}

TEST_F(RewardedOffersTest, APopupOffersItselfForItsTimeAndOnlyWhenItCan) {
    RewardedOfferPopup* popup = MakePopup("Popup", "popups", 1);
    RewardedOfferPopup* twin = MakePopup("Twin", "popups", 1);
    bool allowed = false;
    // It has a group of its own, so canShowOffer is the one thing that can hold it back.
    RewardedOfferPopup* gated = MakePopup("Gated", "gated", 1);
    // Captures allowed by reference, so changing the variable later changes the answer without
    // assigning the callback again.
    gated->canShowOffer = [&] { return allowed; };
    Seconds(1);
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_FALSE(twin->IsShowing()) << "one popup of a group at a time";
    EXPECT_FALSE(gated->IsShowing());
    EXPECT_EQ(popup->fomoCountdownTimer->text(), "3") << "2.5 s taken up to 3";
    allowed = true;
    Seconds(1);
    EXPECT_TRUE(gated->IsShowing()) << "it tried again at its next slot";

    Video(false);
    // One second of the three counted has passed since the popup came up, so its offer is still
    // open for this click.
    popup->OnClickWatch();
    adstests::SettleAds();
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_TRUE(Interactable(popup));
    int watched = 0;
    popup->onWatchedFomoRv.Subscribe([&] { ++watched; });
    Video(true);
    popup->OnClickWatch();
    adstests::SettleAds();
    EXPECT_EQ(watched, 1);
    // Closing plays a clip, and the popup is checked as hidden once that has run out.
    FinishClip();
    EXPECT_FALSE(popup->IsShowing());

    RewardedOfferPopup* hidden = MakePopup("Hidden", "hidden", 1);
    // Switched off before its 1 s wait ends. The three seconds that follow would be enough for
    // several tries.
    hidden->gameObject()->SetActive(false);
    Seconds(3);
    EXPECT_FALSE(hidden->IsShowing()) << "an inactive popup never shows";
}

TEST_F(RewardedOffersTest, ArmingTheRewardedButtonAgainReplacesItsClickAndItRewardsOnlyAWatchedVideo) {
    auto* button = MakeScreen<UIRVButton>("RV", [](UIRVButton* b) {
        b->btnGenericRV = GameObject::Create("Btn")->AddComponent<engine::Button>();
        b->btnText = GameObject::Create("Label")->AddComponent<engine::Text>();
    });
    int granted = 0;
    // Both calls add one to the same counter. If the second kept the first one's click, a single
    // press would start two videos and grant twice, which the checks for one video and one grant
    // would catch.
    button->Offer(AdVariantReference("RV_SpeedBoost"), "+Speed", [&] { ++granted; }, false);
    // The last argument is now true: it asks for the panel to be hidden at once after the reward,
    // as the final check expects.
    button->Offer(AdVariantReference("RV_SpeedBoost"), "+Speed", [&] { ++granted; }, true);
    EXPECT_EQ(button->btnText->text(), "+Speed");
    EXPECT_TRUE(button->IsShowing());
    Video(false);
    button->btnGenericRV->onClick.Invoke();
    adstests::SettleAds();
    EXPECT_EQ(Videos().size(), 1u) << "one click, one video";
    EXPECT_EQ(granted, 0);
    EXPECT_TRUE(button->IsShowing());
    Video(true);
    button->btnGenericRV->onClick.Invoke();
    adstests::SettleAds();
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(button->panel->activeSelf()) << "hidden at once when armed so";
}

TEST_F(RewardedOffersTest, TheCollectPopupPaysItsAmountOrTheBonusAfterAWatchedVideo) {
    // The money is read through the player's currencies, so the player has to exist before
    // anything is paid out.
    PlayerCharacterBase* player = SpawnPlayer();
    auto money = [&] { return player->currencies->money->Amount(); };
    auto* popup = MakeScreen<CollectRewardPopup>("Collect", [](CollectRewardPopup* p) {
        p->moneySlider = GameObject::Create("Slider")->AddComponent<BonusSlider>();
        p->collectX2AdType = AdVariantReference("RV_Collect");
        auto* collect = GameObject::Create("CollectBtn")->AddComponent<engine::Button>();
        collect->transform()->SetParent(p->panel->transform(), false);
    });
    popup->amount = 100;
    popup->Show(1);
    EXPECT_EQ(popup->state, 1);
    popup->OnClickCollect();
    EXPECT_DOUBLE_EQ(money(), 100);

    // Showing the popup again makes the same amount of 100 collectable a second time.
    popup->Show(2);
    Video(false);
    popup->moneySlider->Position = 0.5f;  // 1 + 3 × 0.5
    popup->CollectWithBonus();
    adstests::SettleAds();
    EXPECT_FALSE(popup->moneySlider->isAnimating);
    EXPECT_TRUE(Interactable(popup));
    EXPECT_DOUBLE_EQ(money(), 100) << "a failed video pays nothing";
    Video(true);
    // The slider stopped at 0.5 on the failed try, so the factor is still 2.5: 100 × 2.5 = 250 on
    // top of the 100 already collected makes 350.
    popup->CollectWithBonus();
    adstests::SettleAds();
    EXPECT_DOUBLE_EQ(money(), 350);
}

TEST_F(RewardedOffersTest, TheBoostButtonExtendsItsBoostAfterAWatchedVideoAndHidesWhileItRuns) {
    GameObject* boosts = GameObject::Create("Boosts");
    // The object is inactive while the manager is added, so the manager does not wake before its
    // upgrades are filled in. Activating it afterwards wakes it with the list complete.
    boosts->SetActive(false);
    auto* manager = boosts->AddComponent<TimedUpgradeManager>();
    manager->upgrades = {TimedUpgrade("AutoClick", false)};
    boosts->SetActive(true);
    GameObject* object = GameObject::Create("BoostButton");
    object->AddComponent<engine::Button>();
    auto* button = object->AddComponent<TimedUpgradeAdButton>();
    button->adType = AdVariantReference("RV_AutoClick");
    // The test never assigns button->upgrade: the button has to find it during these frames, and a
    // click before that would have no boost to extend.
    Frame(2);
    ASSERT_NE(button->upgrade, nullptr);

    Video(false);
    button->OnClick();
    adstests::SettleAds();
    EXPECT_FALSE(button->upgrade->isActive) << "a failed video grants nothing";
    EXPECT_TRUE(object->GetComponent<engine::Button>()->interactable());
    Video(true);
    button->OnClick();
    adstests::SettleAds();
    EXPECT_TRUE(button->upgrade->isActive);
    // The boost starts as the video pays, while the boosts stand still for the ad: the ad's last
    // second on screen is given back to it when the ad closes.
    EXPECT_NEAR(button->upgrade->GetRemainingSeconds(), 60.5, 0.55);
    EXPECT_FALSE(object->activeSelf()) << "hidden while the boost runs";
    // Ends the boost without waiting out its minute. The button is inactive by now, so it is
    // brought back by the manager's tick rather than by an update of its own.
    button->upgrade->Expire();
    Seconds(2);  // the manager's next tick
    EXPECT_TRUE(object->activeSelf()) << "back when it lapses";
}

}  // namespace
