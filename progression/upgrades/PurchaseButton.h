// PurchaseButton: the button of one purchasable on an upgrades screen. It shows the cost, the
// level and a buy or upgrade label, pays and levels up on a tap, and, by its rewarded-video
// rules, may instead offer the next level for a watched rewarded video while the player cannot
// afford it. "The stack" is the local player's wallet stack of the purchasable's currency. Inert
// until bound; from then on it refreshes on every change of that stack and of the level. A scene
// component; main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "foundation/definitions/AdVariant.h"
#include "foundation/effects/Haptics.h"
#include "foundation/util/RecordJson.h"
#include "progression/purchasables/IPurchasable.h"

// Who decides on a rewarded offer.
enum class RewardedMode { PURCHASEABLE_CONTROLLED = 0, PURCHASEABLE_CAN_VETO = 1, BUTTON_CONTROLLED = 2 };
// The button's own rule.
enum class RewardedBehaviour { NO_RV = 0, RV_WHEN_UNAFFORDABLE = 1, RV_WHEN_UNAFFORDABLE_FOR_TIME = 2 };

class PurchaseButton : public engine::MonoBehaviour {
public:
    using IPurchasable = Vanto::Core::IPurchasable;

    struct ColorChange {
        // The colour for the state goes to the element's text and image.
        void Apply(bool affordable) const;

        engine::Ref<engine::GameObject> element;
        engine::Color colorWhenAffordable{1, 1, 1, 1};
        engine::Color colorWhenNotAffordable{1, 1, 1, 1};
    };

    // The look of one state.
    struct Setup {
        virtual ~Setup() = default;
        virtual void Init() {}
        virtual void Show(bool on);
        virtual void Refresh(IPurchasable& purchasable);
        bool IsShown() const { return shown; }

        HapticPreset hapticType = HapticPreset::MediumImpact;
        engine::Ref<engine::GameObject> baseObject;
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Image> curencyIcon;
        engine::Ref<engine::Text> cost;
        engine::Ref<engine::Text> level;
        std::string levelPrefix = "Level ";
        std::string levelSuffix;
        bool appendMaxLevel = true;
        bool shown = false;

    protected:
        // "FREE" at a cost of 0 or less, else the cost in the currency's own form.
        static std::string CostText(const IPurchasable& purchasable);
    };

    struct NormalSetup : Setup {
        void Refresh(IPurchasable& purchasable) override;

        engine::Ref<engine::Text> buyText;
        std::vector<ColorChange> changeColorElements;
        std::string buttonTextWhenNotPurchased = "Buy";
        std::string buttonTextWhenPurchased = "Upgrade";
        std::string buttonTextWhenNotPurchasable = "MAX";
        bool hideWhenNotPurchasable = false;  // authored; not read
        std::string costTextWhenNotPurchasable;
        engine::Color costColorWhenNotPurchasable{1, 1, 1, 1};  // authored; not read
    };

    struct RVSetup : Setup {
        void Refresh(IPurchasable& purchasable) override;

        std::string costPrefix;
        std::string costSuffix;
    };

    void Bind(IPurchasable* value);
    void Refresh();
    bool ShouldOfferRewarded();
    void OnBuyClick();
    void OnRewardedClick();
    // One level without payment, announced, then shown.
    void CompletePurchase();
    IPurchasable* Purchasable() const { return purchasable; }
    // The stack holds the cost of the next level.
    bool IsAffordable() const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    AdVariantReference adVariant;
    RewardedMode rvMode = RewardedMode::PURCHASEABLE_CAN_VETO;
    RewardedBehaviour rvBehaviour = RewardedBehaviour::NO_RV;
    float rvRequiredUnaffordableSeconds = 0;
    bool useDifferentSetupWhenMaxed = false;
    engine::Ref<engine::GameObject> maxedSetup;
    NormalSetup normalSetup;
    RVSetup rvSetup;
    engine::Event<> onPurchaseCompleted;
    bool bound = false;
    IPurchasable* purchasable = nullptr;
    float unaffordableSince = 0;
    bool wasAffordable = true;

private:
    void Unfollow();

    // The bound purchasable is still there (a purchasable component may be destroyed first).
    IPurchasable* Live() const;

    engine::Ref<engine::Object> purchasableObject_;  // the bound purchasable as an engine object
    bool boundToObject_ = false;
    std::shared_ptr<CurrencyAmountStack> followedStack_;
    engine::SubscriptionId stackSubscription_ = 0;
    engine::SubscriptionId levelSubscription_ = 0;
};

FOUNDATION_RECORD_JSON(PurchaseButton::ColorChange)
FOUNDATION_RECORD_JSON(PurchaseButton::NormalSetup)
FOUNDATION_RECORD_JSON(PurchaseButton::RVSetup)
