/*
 * Binds one button to one purchasable and turns taps into levels. Changes of the wallet stack and
 * of the level lead to Refresh, which picks the look: the maxed object, the rewarded setup or the
 * normal setup. A tap goes to OnBuyClick, which pays first, or to OnRewardedClick, which waits for
 * an earned video; both end in CompletePurchase. Live guards access to the purchasable, which may
 * be gone before the button. Update serves only the offer that depends on elapsed time.
 */
#include "progression/upgrades/PurchaseButton.h"

#include "ads/core/AdsManager.h"
#include "engine/time/Time.h"
#include "progression/economy/Currency.h"

ENGINE_REGISTER(PurchaseButton::ColorChange, "PurchaseButton.ColorChange") {
    type.Field("element", &PurchaseButton::ColorChange::element)
        .Field("colorWhenAffordable", &PurchaseButton::ColorChange::colorWhenAffordable)
        .Field("colorWhenNotAffordable", &PurchaseButton::ColorChange::colorWhenNotAffordable);
}

ENGINE_REGISTER(PurchaseButton::Setup, "PurchaseButton.Setup") {
    using S = PurchaseButton::Setup;
    type.Field("hapticType", &S::hapticType)
        .Field("baseObject", &S::baseObject)
        .Field("button", &S::button)
        .Field("curencyIcon", &S::curencyIcon)
        .Field("cost", &S::cost)
        .Field("level", &S::level)
        .Field("levelPrefix", &S::levelPrefix)
        .Field("levelSuffix", &S::levelSuffix)
        .Field("appendMaxLevel", &S::appendMaxLevel)
        .Field("shown", &S::shown);
}

ENGINE_REGISTER(PurchaseButton::NormalSetup, "PurchaseButton.NormalSetup", PurchaseButton::Setup) {
    using S = PurchaseButton::NormalSetup;
    type.Field("buyText", &S::buyText)
        .Field("changeColorElements", &S::changeColorElements)
        .Field("buttonTextWhenNotPurchased", &S::buttonTextWhenNotPurchased)
        .Field("buttonTextWhenPurchased", &S::buttonTextWhenPurchased)
        .Field("buttonTextWhenNotPurchasable", &S::buttonTextWhenNotPurchasable)
        .Field("hideWhenNotPurchasable", &S::hideWhenNotPurchasable)
        .Field("costTextWhenNotPurchasable", &S::costTextWhenNotPurchasable)
        .Field("costColorWhenNotPurchasable", &S::costColorWhenNotPurchasable);
}

ENGINE_REGISTER(PurchaseButton::RVSetup, "PurchaseButton.RVSetup", PurchaseButton::Setup) {
    type.Field("costPrefix", &PurchaseButton::RVSetup::costPrefix)
        .Field("costSuffix", &PurchaseButton::RVSetup::costSuffix);
}

ENGINE_REGISTER(PurchaseButton, "PurchaseButton", engine::MonoBehaviour) {
    type.Field("adVariant", &PurchaseButton::adVariant)
        .Field("rvMode", &PurchaseButton::rvMode)
        .Field("rvBehaviour", &PurchaseButton::rvBehaviour)
        .Field("rvRequiredUnaffordableSeconds", &PurchaseButton::rvRequiredUnaffordableSeconds)
        .Field("useDifferentSetupWhenMaxed", &PurchaseButton::useDifferentSetupWhenMaxed)
        .Field("maxedSetup", &PurchaseButton::maxedSetup)
        .Field("normalSetup", &PurchaseButton::normalSetup)
        .Field("rvSetup", &PurchaseButton::rvSetup);
}

namespace {

bool Affordable(const Vanto::Core::IPurchasable& purchasable) {
    const std::shared_ptr<CurrencyAmountStack> stack = purchasable.Currency().GetPlayerStack();
    // Without a player stack nothing is affordable, not even a purchasable that costs 0.
    return stack && stack->Has(purchasable.Cost());
}

}  // namespace

// ---- Looks ----------------------------------------------------------------------------------------

void PurchaseButton::ColorChange::Apply(bool affordable) const {
    engine::GameObject* target = element.get();
    if (!target) return;
    const engine::Color colour = affordable ? colorWhenAffordable : colorWhenNotAffordable;
    if (auto* text = target->GetComponent<engine::Text>()) text->set_color(colour);
    if (auto* image = target->GetComponent<engine::Image>()) image->set_color(colour);
}

void PurchaseButton::Setup::Show(bool on) {
    // Recorded even without a baseObject, because Update reads it through IsShown.
    shown = on;
    if (engine::GameObject* object = baseObject.get()) object->SetActive(on);
}

std::string PurchaseButton::Setup::CostText(const IPurchasable& purchasable) {
    const double price = purchasable.Cost();
    if (price <= 0) return "FREE";
    return purchasable.Currency().FormatAmount(price);
}

void PurchaseButton::Setup::Refresh(IPurchasable& purchasable) {
    if (curencyIcon) {
        CurrencyReference currency = purchasable.Currency();
        const Currency* definition = currency.GetCurrency();
        curencyIcon->set_sprite(definition ? definition->icon.get() : nullptr);
    }
    if (button) button->set_interactable(purchasable.CanLevelUp() && Affordable(purchasable));
    if (level) {
        // With levelPrefix "Level ", levelSuffix "/", level 3 and a maximum of 10 this gives
        // "Level 3/10"; without appendMaxLevel it stops at "Level 3/".
        std::string text = levelPrefix + std::to_string(purchasable.Level()) + levelSuffix;
        if (appendMaxLevel) text += std::to_string(purchasable.MaxLevel());
        level->set_text(text);
    }
}

void PurchaseButton::NormalSetup::Refresh(IPurchasable& purchasable) {
    Setup::Refresh(purchasable);
    const bool canLevelUp = purchasable.CanLevelUp();
    if (cost) cost->set_text(canLevelUp ? CostText(purchasable) : costTextWhenNotPurchasable);
    if (buyText) {
        // The last level is tested first, so a purchased item that can go no further reads as not
        // purchasable rather than as an upgrade.
        const std::string& label = !canLevelUp                  ? buttonTextWhenNotPurchasable
                                   : purchasable.IsPurchased() ? buttonTextWhenPurchased
                                                                : buttonTextWhenNotPurchased;
        buyText->set_text(label);
    }
    // At the last level this is false whatever the balance, so the elements take
    // colorWhenNotAffordable.
    const bool affordable = canLevelUp && Affordable(purchasable);
    for (const ColorChange& change : changeColorElements) change.Apply(affordable);
}

void PurchaseButton::RVSetup::Refresh(IPurchasable& purchasable) {
    Setup::Refresh(purchasable);
    // This setup is shown while the cost cannot be paid, so the base refresh has just disabled the
    // button; it must be enabled after that call or the video could not be tapped.
    if (button) button->set_interactable(true);
    if (cost) cost->set_text(costPrefix + CostText(purchasable) + costSuffix);
}

// ---- Button ---------------------------------------------------------------------------------------

PurchaseButton::IPurchasable* PurchaseButton::Live() const {
    if (!bound || !purchasable) return nullptr;
    // A purchasable that is an engine object counts only while that object exists.
    if (boundToObject_ && !purchasableObject_) return nullptr;
    return purchasable;
}

bool PurchaseButton::IsAffordable() const {
    IPurchasable* current = Live();
    return current && Affordable(*current);
}

void PurchaseButton::Bind(IPurchasable* value) {
    // Has to come before purchasable is replaced: Unfollow removes the level listener from the old
    // one, which it finds through Live.
    Unfollow();
    purchasable = value;
    // Null for a purchasable that is not an engine object. Live cannot notice the end of such a
    // one, so it has to outlive the binding.
    purchasableObject_ = dynamic_cast<engine::Object*>(value);
    boundToObject_ = purchasableObject_.get() != nullptr;
    bound = value != nullptr;
    if (!value) return;
    if (engine::Button* button = normalSetup.button.get()) {
        // Clears the listener of an earlier Bind, since two would buy twice on one tap; listeners
        // added by other code go too.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(this, [this] { OnBuyClick(); });
    }
    if (engine::Button* button = rvSetup.button.get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(this, [this] { OnRewardedClick(); });
    }
    followedStack_ = value->Currency().GetPlayerStack();
    if (followedStack_) stackSubscription_ = followedStack_->onChanged.Subscribe(this, [this] { Refresh(); });
    // The listener holds a Ref and looks it up on each call, so a level change after the button
    // has gone does nothing.
    engine::Ref<PurchaseButton> self(this);
    levelSubscription_ = value->AddLevelChangedListener([self] {
        if (PurchaseButton* button = self.get()) button->Refresh();
    });
    Refresh();
}

void PurchaseButton::Unfollow() {
    if (followedStack_) followedStack_->onChanged.Unsubscribe(stackSubscription_);
    followedStack_.reset();
    // A purchasable that has already ended is left alone and the id is just forgotten. With the
    // stack and the id cleared, a second call does nothing.
    if (IPurchasable* current = Live(); current && levelSubscription_) current->RemoveLevelChangedListener(levelSubscription_);
    levelSubscription_ = 0;
}

void PurchaseButton::Refresh() {
    if (IsDestroyPending()) return;
    IPurchasable* current = Live();
    if (!current) return;
    const bool affordable = Affordable(*current);
    // Notes the moment the money stopped sufficing; later refreshes in the same state do not
    // restart the wait. wasAffordable starts true, so a button that begins unaffordable starts its
    // wait at the first refresh.
    if (wasAffordable && !affordable) unaffordableSince = engine::Time::time();

    if (useDifferentSetupWhenMaxed) {
        if (maxedSetup) maxedSetup->SetActive(false);
        if (!current->CanLevelUp()) {
            normalSetup.Show(false);
            rvSetup.Show(false);
            if (maxedSetup) maxedSetup->SetActive(true);
            // This early exit stores the state too, or the next refresh would compare with an
            // outdated one.
            wasAffordable = affordable;
            return;
        }
    }
    if (ShouldOfferRewarded()) {
        rvSetup.Show(true);
        normalSetup.Show(false);
        rvSetup.Refresh(*current);
    } else {
        rvSetup.Show(false);
        normalSetup.Show(true);
        normalSetup.Refresh(*current);
    }
    wasAffordable = affordable;
}

bool PurchaseButton::ShouldOfferRewarded() {
    IPurchasable* current = Live();
    if (!current || Affordable(*current) || !current->CanLevelUp()) return false;
    // A button whose own rule never offers a video (unless the purchasable decides alone) asks the
    // kit nothing: no watch, and no no-fill reported every second for a placement never shown.
    if (rvMode != RewardedMode::PURCHASEABLE_CONTROLLED && rvBehaviour == RewardedBehaviour::NO_RV) return false;
    // With no video ready the normal setup stays, and the watch callback refreshes the button,
    // which asks this again.
    if (!AdsManager::CanShowRewarded(adVariant, "")) {
        engine::Ref<PurchaseButton> self(this);
        AdsManager::WatchRewardedAvailability(gameObject(), adVariant, [self] {
            if (PurchaseButton* button = self.get()) button->Refresh();
        });
        return false;
    }
    switch (rvMode) {
        // The purchasable's answer is final here and rvBehaviour plays no part; in the veto mode a
        // yes still has to pass the button's own rule below.
        case RewardedMode::PURCHASEABLE_CONTROLLED: return current->CanWatchRewarded();
        case RewardedMode::PURCHASEABLE_CAN_VETO:
            if (!current->CanWatchRewarded()) return false;
            break;
        case RewardedMode::BUTTON_CONTROLLED: break;
    }
    switch (rvBehaviour) {
        case RewardedBehaviour::NO_RV: return false;
        case RewardedBehaviour::RV_WHEN_UNAFFORDABLE: return true;
        case RewardedBehaviour::RV_WHEN_UNAFFORDABLE_FOR_TIME:
            // Strictly more than the wait: unaffordable since 10 with 30 required gives no offer
            // at 40, but one at 40.1.
            return engine::Time::time() - unaffordableSince > rvRequiredUnaffordableSeconds;
    }
    return false;
}

void PurchaseButton::OnBuyClick() {
    IPurchasable* current = Live();
    // Tested again at the tap because the level or the balance may differ from what was last
    // drawn. Affordable also proves that the stack used next exists.
    if (!current || !current->CanLevelUp() || !Affordable(*current)) return;
    // Cost is read before the level rises; after LevelUp it would be the price of the following
    // level.
    current->Currency().GetPlayerStack()->Remove(current->Cost(), false, false);
    CompletePurchase();
    Haptics::Play(normalSetup.hapticType);
}

void PurchaseButton::OnRewardedClick() {
    IPurchasable* current = Live();
    // Affordability is not tested: the video takes the place of the payment, so money earned in
    // the meantime does not void the offer.
    if (!current || !current->CanLevelUp()) return;
    engine::Ref<PurchaseButton> self(this);
    AdsManager::ShowRewarded(
        adVariant,
        [self](bool earned) {
            // The video can end after the button is destroyed, hence the Ref; then, or when
            // nothing was earned, the level stays as it is.
            PurchaseButton* button = self.get();
            if (!earned || !button) return;
            button->CompletePurchase();
            Haptics::Play(button->rvSetup.hapticType);
        },
        "");
}

void PurchaseButton::CompletePurchase() {
    IPurchasable* current = Live();
    if (!current) return;
    current->LevelUp();
    onPurchaseCompleted.Raise();
    Refresh();
}

void PurchaseButton::Awake() {
    normalSetup.Init();
    rvSetup.Init();
}

void PurchaseButton::OnEnable() { Refresh(); }

void PurchaseButton::Update() {
    if (rvMode == RewardedMode::PURCHASEABLE_CONTROLLED || rvBehaviour != RewardedBehaviour::RV_WHEN_UNAFFORDABLE_FOR_TIME)
        return;
    if (rvSetup.IsShown() || wasAffordable || !Live()) return;
    // The same test as in ShouldOfferRewarded, repeated here because time passing raises no event.
    if (engine::Time::time() - unaffordableSince > rvRequiredUnaffordableSeconds) Refresh();
}

// The stack and the purchasable may outlive the button, and the stack's handler captures this.
void PurchaseButton::OnDestroy() { Unfollow(); }
