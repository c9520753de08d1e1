// Hats and the hat shop: stored defaults and the video purchase, states and action texts,
// equipping, the display of the equipped hat, and the shop's carousel, purchase and video flow.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdKitServing.h"
#include "sims/MediationSims.h"

#include "CharacterFixture.h"
#include "ads/analytics/AnalyticsLogger.h"
#include "ads/core/AdsManager.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/cosmetics/Hat.h"
#include "characters/cosmetics/UIShopScreen.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/save/SecurePrefs.h"
#include "progression/economy/Currency.h"
#include "progression/economy/Wallet.h"

namespace {

using engine::GameObject;

// A hat registry with "cap" (money, 2000), "crown" (two videos) and "none" (free by default); a
// local player with a wallet of money.
class HatTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        auto* currencies = GameObject::Create("Currencies")->AddComponent<CurrencyDatabase>();
        currencies->list.push_back(engine::Resources::Load<Currency>("currencies/money"));
        GameObject* host = GameObject::Create("Hats");
        // The registry stays asleep until its hats are listed and the crown and the free hat have
        // their settings.
        host->SetActive(false);
        hats = host->AddComponent<EquippedHatSetting>();
        cap = AddHat("cap");
        crown = AddHat("crown");
        crown->RVsRequired = 2;
        none = AddHat("none");
        none->unlockedByDefault = true;
        host->SetActive(true);
        // The currency module is switched on because SetMoney and Money go through the player's
        // wallet.
        player = Spawn<PlayerCharacter>("Player", {},
                                        [](PlayerCharacter* p) { p->useCurrencyInventoryModule = true; });
    }

    // Sets the id and nothing else, so the price of 2000 seen in the tests is what a new Hat
    // starts with. The order of these calls is the registry's order.
    Hat* AddHat(const std::string& id) {
        Hat* hat = engine::ScriptableObject::CreateInstance<Hat>();
        hat->type = id;
        hats->list.push_back(hat);
        return hat;
    }
    // Add takes a change, not a total, so the difference to the current amount is passed; it is
    // negative when the target is lower.
    void SetMoney(double amount) { player->currencies->money->Add(amount - Money(), true, true); }
    double Money() const { return player->currencies->money->Amount(); }

    EquippedHatSetting* hats = nullptr;
    Hat* cap = nullptr;
    Hat* crown = nullptr;
    Hat* none = nullptr;
    PlayerCharacter* player = nullptr;
};

TEST_F(HatTest, NothingStoredMeansUnlockedButNotPurchased) {
    EXPECT_TRUE(cap->IsUnlocked());
    EXPECT_FALSE(cap->IsPurchased());
    cap->SetUnlocked(false);
    EXPECT_FALSE(cap->IsUnlocked());
    // The fallback of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(SecurePrefs::GetInt("cap.unlocked", -1), 0);
    EXPECT_EQ(EquippedHatSetting::GetEquippedHatId(), "NONE");
}

TEST_F(HatTest, EnoughWatchedVideosPurchaseAndUnlockWithoutStoredFlags) {
    // Stored as locked, so the later unlock can come from the video count alone.
    crown->SetUnlocked(false);
    crown->SetRVsWatched(1);
    EXPECT_FALSE(crown->IsPurchased());
    EXPECT_FALSE(crown->IsUnlocked());
    crown->SetRVsWatched(2);
    EXPECT_TRUE(crown->IsPurchased());
    EXPECT_TRUE(crown->IsUnlocked());
    // The purchase is worked out from the count, 2 of 2, and no flag is written for it.
    EXPECT_FALSE(SecurePrefs::HasKey("crown.purchased"));
}

TEST_F(HatTest, StatesAndActionTextsFollowPurchaseEquipAndMoney) {
    EXPECT_EQ(cap->GetState(), Hat::PurchaseState::CANT_AFFORD);
    EXPECT_EQ(cap->GetActionText(), "CAN'T AFFORD ($2000)");
    SetMoney(1999.5);  // rounded up on the stack: 2000 covers the cost
    EXPECT_EQ(cap->GetState(), Hat::PurchaseState::CAN_AFFORD);
    EXPECT_EQ(cap->GetActionText(), "PURCHASE ($2000)");
    cap->SetPurchased(1);
    EXPECT_EQ(cap->GetActionText(), "EQUIP");
    cap->Equip();
    EXPECT_EQ(cap->GetState(), Hat::PurchaseState::PURCHASED_EQUIPED);
    EXPECT_EQ(cap->GetActionText(), "EQUIPPED");

    // The value 9 lies outside the listed states and falls through to "N/A". The price appears in
    // the purchase text without padding zeros, 12.5 and not 12.50.
    const std::vector<std::pair<Hat::PurchaseState, std::string>> table = {
        {Hat::PurchaseState::LOCKED, "LOCKED"},
        {static_cast<Hat::PurchaseState>(9), "N/A"},
        {Hat::PurchaseState::CAN_AFFORD, "PURCHASE ($12.5)"},
    };
    for (const auto& [state, text] : table) EXPECT_EQ(Hat::ActionText(state, 12.5f), text);
}

// There are two ways to equip. Hat::Equip accepts an unlocked or purchased hat and raises the
// static event. The registry's Equip turns away a hat that is neither purchased nor free by
// default, and raises its own event instead.
TEST_F(HatTest, EquipNeedsAnUnlockedOrPurchasedHatAndOnlyTheHatEquipRaisesTheStaticEvent) {
    std::vector<std::string> announced;
    const engine::SubscriptionId listener =
        Hat::onNewHatEquipped.Subscribe([&](Hat* hat) { announced.push_back(hat->type); });
    std::vector<std::string> registryEquipped;
    hats->onHatEquipped.Subscribe([&](Hat* hat) { registryEquipped.push_back(hat->type); });

    cap->SetUnlocked(false);
    cap->Equip();
    EXPECT_EQ(EquippedHatSetting::GetEquippedHatId(), "NONE");
    hats->Equip(cap);
    EXPECT_TRUE(registryEquipped.empty()) << "not purchased";

    crown->Equip();  // unlocked by default storage, not purchased
    EXPECT_EQ(EquippedHatSetting::GetEquippedHatId(), "crown");
    hats->Equip(none);
    EXPECT_EQ(EquippedHatSetting::GetEquippedHatId(), "none");
    EXPECT_EQ(announced, std::vector<std::string>{"crown"});
    EXPECT_EQ(registryEquipped, std::vector<std::string>{"none"});
    // The event is static and outlives the test, while the listener writes to a local vector. Left
    // subscribed, an equip in a later test would write to memory that is gone.
    Hat::onNewHatEquipped.Unsubscribe(listener);
}

TEST_F(HatTest, TheDisplayShowsTheEquippedHatsChildAndFollowsLaterEquips) {
    GameObject* head = GameObject::Create("Head");
    std::vector<GameObject*> models;
    // The display finds a hat's model by the child's name, so these must equal the hat ids.
    for (const char* id : {"cap", "crown"}) {
        models.push_back(GameObject::Create(id));
        models.back()->transform()->SetParent(head->transform(), false);
    }
    head->AddComponent<HatDisplay>();
    // One frame for the display to start and apply the equipped id.
    Step(1, kFrame);
    EXPECT_FALSE(models[0]->activeSelf()) << "\"NONE\" hides every hat";
    EXPECT_FALSE(models[1]->activeSelf());
    crown->Equip();
    EXPECT_FALSE(models[0]->activeSelf());
    EXPECT_TRUE(models[1]->activeSelf());
    // The equip that follows has no expectation of its own; it would reach a dead object if the
    // display were still subscribed.
    engine::Object::DestroyImmediate(head);
    cap->Equip();  // the destroyed display no longer listens
}

TEST_F(HatTest, UnlockedHatIdsListTheRegistryInOrder) {
    crown->SetUnlocked(false);
    EXPECT_EQ(EquippedHatSetting::UnlockedHatIds(), (std::vector<std::string>{"cap", "none"}));
    // Without a registry the answer is no list at all, which differs from an empty list, where a
    // registry exists but has nothing unlocked.
    engine::Object::DestroyImmediate(hats->gameObject());
    EXPECT_EQ(EquippedHatSetting::UnlockedHatIds(), std::nullopt);
}

TEST_F(HatTest, ADropperOfAnUnlockedHatRemovesItselfAndALockedOneFalls) {
    auto dropper = [](Hat* hat) {
        GameObject* object = GameObject::Create("HatDrop");
        // The hat has to be set before the dropper wakes, since whether it is unlocked decides if
        // the dropper stays.
        object->SetActive(false);
        auto* drop = object->AddComponent<HatDropper>();
        drop->hat = hat;
        object->SetActive(true);
        // A Ref turns false once its object is destroyed, which is what the test asks below; a raw
        // pointer would dangle.
        return engine::Ref<HatDropper>(drop);
    };
    engine::Ref<HatDropper> unlocked = dropper(cap);  // nothing stored: unlocked
    crown->SetUnlocked(false);
    engine::Ref<HatDropper> locked = dropper(crown);
    Step(4, kFrame);
    EXPECT_FALSE(unlocked);
    ASSERT_TRUE(locked);
    EXPECT_NEAR(locked->transform()->position().z, 2, 0.01f) << "fell forwards by its radius";
}

// ---- The shop -------------------------------------------------------------------------------

class HatShopTest : public HatTest {
protected:
    void SetUp() override {
        HatTest::SetUp();
        GameObject* screen = GameObject::Create("Shop");
        screen->SetActive(false);
        shop = screen->AddComponent<UIShopScreen>();
        shop->panel = screen;
        // Puts each part under the screen, where Active() can find it by name.
        auto child = [screen](const std::string& name) {
            GameObject* object = GameObject::Create(name);
            object->transform()->SetParent(screen->transform(), false);
            return object;
        };
        shop->leftArrow = child("Left");
        shop->rightArrow = child("Right");
        shop->noneIcon = child("NoneIcon");
        shop->RVbuttonObj = child("RV");
        shop->purchaseButtonObj = child("Buy");
        GameObject* models = child("Models");
        shop->hatParent = models->transform();
        // Child order is the carousel's index order, and the names tie the models to the hats: 0
        // is the cap, 1 the crown, 2 the free hat.
        for (const char* id : {"cap", "crown", "none"})
            child(id)->transform()->SetParent(models->transform(), false);
        GameObject* buy = child("BuyButton");
        shop->purchaseButton = buy->AddComponent<engine::Button>();
        // On the same object as the button; the tests read the state colour from this image.
        buttonImage = buy->AddComponent<engine::Image>();
        shop->purchaseButtonTxt = child("BuyText")->AddComponent<engine::Text>();
        shop->RVButtonText = child("RVText")->AddComponent<engine::Text>();
        shop->title = child("Title")->AddComponent<engine::Text>();
        shop->lockedItemColor = engine::Color(1, 0, 0, 1);
        shop->unlockedItemColor = engine::Color(0, 1, 0, 1);
        // Just one state has a colour here, so a test can also see what happens for a state
        // without one.
        shop->purchaseButtonStates = {{Hat::PurchaseState::CAN_AFFORD, engine::Color(0, 0, 1, 1)}};
        screen->SetActive(true);
    }
    // Reads the object's own switch, regardless of its parents. The name must exist under the
    // screen, as the result of Find is used unchecked.
    bool Active(const char* name) const { return shop->transform()->Find(name)->gameObject()->activeSelf(); }
    bool ModelActive(const char* id) const { return shop->hatParent->Find(id)->gameObject()->activeSelf(); }

    UIShopScreen* shop = nullptr;
    engine::Image* buttonImage = nullptr;
};

TEST_F(HatShopTest, TheCarouselShowsOneModelAndItsArrowsAtEachIndex) {
    shop->Show();
    EXPECT_EQ(AnalyticsLogger::CountSent("viewed_hat_shop"), 1);
    struct Case {
        int index;
        const char* model;
        bool left, right;
    };
    // The left arrow hides at the first model and the right one at the last.
    for (const Case& c :
         {Case{0, "cap", false, true}, Case{1, "crown", true, true}, Case{2, "none", true, false}}) {
        shop->currentIndex = c.index;
        shop->Refresh();
        EXPECT_TRUE(ModelActive(c.model)) << c.index;
        EXPECT_EQ(Active("Left"), c.left) << c.index;
        EXPECT_EQ(Active("Right"), c.right) << c.index;
    }
    // The loop ended on index 2, the last model, so this press must not move on.
    shop->OnClickRightArrow();
    EXPECT_EQ(shop->currentIndex, 2) << "no model past the last";
    shop->currentIndex = 0;
    shop->OnClickLeft();
    EXPECT_EQ(shop->currentIndex, 0);
}

TEST_F(HatShopTest, AModelWithoutAHatShowsNothingToBuy) {
    GameObject* ghost = GameObject::Create("ghost");
    ghost->transform()->SetParent(shop->hatParent.get(), false);
    // The ghost is the fourth child, and no hat in the registry has its name.
    shop->currentIndex = 3;
    shop->Refresh();
    EXPECT_FALSE(Active("Buy"));
    EXPECT_FALSE(Active("RV"));
    EXPECT_EQ(shop->title->text(), "");
    EXPECT_TRUE(ghost->activeSelf()) << "the model still shows";
    shop->OnClickShopAction();  // nothing to act on
    EXPECT_DOUBLE_EQ(Money(), 0);
}

TEST_F(HatShopTest, ANoneHatInAnyCaseShowsTheNoneIconAndNoHatTitle) {
    // The id and the model's name change together, since the shop matches one to the other. The
    // odd capitals show that case is ignored for the icon and title.
    none->type = "NoNe";
    shop->hatParent->Find("none")->gameObject()->set_name("NoNe");
    shop->currentIndex = 2;
    shop->Refresh();
    EXPECT_TRUE(Active("NoneIcon"));
    EXPECT_EQ(shop->title->text(), "NO HAT");
    shop->currentIndex = 0;
    shop->Refresh();
    EXPECT_FALSE(Active("NoneIcon"));
    EXPECT_EQ(shop->title->text(), "CAP HAT");
}

TEST_F(HatShopTest, BuyingTakesTheMoneyWithoutEquippingAndEquipIsTheNextAction) {
    SetMoney(2500);
    shop->Refresh();
    EXPECT_EQ(shop->purchaseButtonTxt->text(), "PURCHASE ($2000)");
    EXPECT_EQ(buttonImage->color(), engine::Color(0, 0, 1, 1));
    shop->OnClickShopAction();
    // 2500 - 2000 = 500. The first press buys and stops there; the same button then offers to
    // equip.
    EXPECT_DOUBLE_EQ(Money(), 500);
    EXPECT_TRUE(cap->IsPurchased());
    EXPECT_EQ(EquippedHatSetting::GetEquippedHatId(), "NONE");
    EXPECT_EQ(AnalyticsLogger::CountSent("bought_hat"), 1);
    EXPECT_EQ(shop->purchaseButtonTxt->text(), "EQUIP");
    EXPECT_EQ(buttonImage->color(), engine::Color(0, 0, 0, 0)) << "no colour for the state";
    shop->OnClickShopAction();
    EXPECT_EQ(EquippedHatSetting::GetEquippedHatId(), "cap");
    EXPECT_EQ(shop->purchaseButtonTxt->text(), "EQUIPPED");
}

TEST_F(HatShopTest, EquippedAndUnaffordableHatsIgnoreTheActionButton) {
    shop->Refresh();
    shop->OnClickShopAction();  // can't afford
    EXPECT_FALSE(cap->IsPurchased());
    EXPECT_DOUBLE_EQ(Money(), 0);
    cap->SetPurchased(1);
    cap->Equip();
    // Enough to buy the cap again, so an unchanged 5000 shows that the press did nothing.
    SetMoney(5000);
    shop->OnClickShopAction();  // equipped
    EXPECT_DOUBLE_EQ(Money(), 5000);
    EXPECT_EQ(EquippedHatSetting::GetEquippedHatId(), "cap");
}

TEST_F(HatShopTest, VideosCountOnlyWhenEarnedAndTheLastOneOffersEquip) {
    // One of the two videos is already counted, so a single earned one completes the crown.
    crown->SetRVsWatched(1);
    shop->currentIndex = 1;
    shop->Refresh();
    EXPECT_TRUE(Active("RV"));
    EXPECT_FALSE(Active("Buy"));
    EXPECT_EQ(shop->RVButtonText->text(), "WATCH 1/2");

    shop->OnClickRV();  // no video ready: failure
    EXPECT_EQ(crown->GetRVsWatched(), 1);
    adstests::StartAdKit();
    // The second flag says whether the reward is earned; here the video shows but pays nothing.
    adstests::ScriptRewarded(true, false);
    shop->OnClickRV();
    // The outcome arrives later, so the ads must settle before the count is read.
    adstests::SettleAds();
    EXPECT_EQ(crown->GetRVsWatched(), 1) << "a skipped video counts nothing";
    adstests::ScriptRewarded(true, true);
    shop->OnClickRV();
    adstests::SettleAds();
    EXPECT_EQ(crown->GetRVsWatched(), 2);
    // With 2 of 2 watched the crown counts as purchased, so the video button gives way to the
    // action button.
    EXPECT_FALSE(Active("RV"));
    EXPECT_TRUE(Active("Buy"));
    EXPECT_EQ(shop->purchaseButtonTxt->text(), "EQUIP");
    // The name under which the shop asked for its last video.
    EXPECT_EQ(engine::sim::MediationSdkSim::Get().rewardedShows.back(), "RV_UnlockShopItem");
}

}  // namespace
