/*
 * Runs the hat shop as a redraw driven by currentIndex. The arrows move the index, the shop button
 * equips or buys through the hat, and whatever changes something ends in Refresh. Refresh turns
 * the index into currentHatId and derives the visible model, arrows, texts and buttons from it,
 * asking the hat for its state anew each time. A rewarded video answers later through
 * OnRewardedResult, which relies on the currentHatId left by the latest refresh.
 */
#include "characters/cosmetics/UIShopScreen.h"

#include <cmath>

#include "ads/analytics/GameAnalytics.h"
#include "ads/core/AdsManager.h"
#include "characters/character/CharacterBase.h"
#include "engine/diag/Debug.h"
#include "engine/text/StringUtil.h"
#include "foundation/effects/Haptics.h"
#include "platform_client/save/PlatformSaveSync.h"
#include "progression/economy/Wallet.h"

ENGINE_REGISTER(UIShopScreen::PurchaseMetaData, "UIShopScreen.PurchaseMetaData") {
    type.Field("purchaseState", &UIShopScreen::PurchaseMetaData::purchaseState)
        .Field("primaryColor", &UIShopScreen::PurchaseMetaData::primaryColor);
}
ENGINE_REGISTER(UIShopScreen, "UIShopScreen", UIPanel) {
    type.Field("leftArrow", &UIShopScreen::leftArrow)
        .Field("rightArrow", &UIShopScreen::rightArrow)
        .Field("hatParent", &UIShopScreen::hatParent)
        .Field("noneIcon", &UIShopScreen::noneIcon)
        .Field("purchaseButtonStates", &UIShopScreen::purchaseButtonStates)
        .Field("purchaseButton", &UIShopScreen::purchaseButton)
        .Field("purchaseButtonTxt", &UIShopScreen::purchaseButtonTxt)
        .Field("RVButtonText", &UIShopScreen::RVButtonText)
        .Field("title", &UIShopScreen::title)
        .Field("lockedItemColor", &UIShopScreen::lockedItemColor)
        .Field("unlockedItemColor", &UIShopScreen::unlockedItemColor)
        .Field("RVbuttonObj", &UIShopScreen::RVbuttonObj)
        .Field("purchaseButtonObj", &UIShopScreen::purchaseButtonObj)
        .Field("currentIndex", &UIShopScreen::currentIndex);
}

namespace {

void SetText(const engine::Ref<engine::Text>& widget, const std::string& text) {
    if (widget) widget->set_text(text);
}

// Prefers the graphic the button itself targets and falls back to an Image on the same object; the
// result is null when neither exists.
engine::Graphic* ButtonImage(engine::Button* button) {
    if (!button) return nullptr;
    if (engine::Graphic* graphic = button->targetGraphic()) return graphic;
    return button->GetComponent<engine::Image>();
}

// Searches by id because the shown id may come from a model's name instead of a registry slot. The
// first match wins.
Hat* FirstHatWithId(const std::string& id) {
    auto* registry = EquippedHatSetting::instance();
    if (!registry) return nullptr;
    for (const engine::Ref<Hat>& hat : registry->list)
        if (hat && hat->GetId() == id) return hat.get();
    return nullptr;
}

}  // namespace

void UIShopScreen::Show() {
    UIPanel::Show();
    GameAnalytics::LogViewedHatShop();
    Refresh();
}

void UIShopScreen::Hide() {
    UIPanel::Hide();
    Haptics::Play(HapticPreset::LightImpact);
}

void UIShopScreen::HideInstant() {
    UIPanel::HideInstant();
    Haptics::Play(HapticPreset::LightImpact);
}

Hat* UIShopScreen::GetCurrentHat() const {
    auto* registry = EquippedHatSetting::instance();
    // Both ends are checked before the cast, since a negative index would become a huge unsigned
    // one. An empty slot in the list also yields null, so callers treat it like a missing hat.
    if (!registry || currentIndex < 0 || currentIndex >= static_cast<int>(registry->list.size()))
        return nullptr;
    return registry->list[static_cast<size_t>(currentIndex)].get();
}

void UIShopScreen::Refresh() {
    // Past the registry's end the model at the index still shows, with nothing to buy.
    const Hat* current = GetCurrentHat();
    // ModelCount is 0 without a hatParent, so the second branch never touches a missing parent. An
    // index that fits neither list leaves the id empty.
    if (current)
        currentHatId = current->GetId();
    else if (currentIndex >= 0 && currentIndex < ModelCount())
        currentHatId = hatParent->GetChild(currentIndex)->gameObject()->name();
    else
        currentHatId.clear();
    for (int i = 0; i < ModelCount(); ++i) {
        engine::GameObject* model = hatParent->GetChild(i)->gameObject();
        model->SetActive(model->name() == currentHatId);
    }
    // With 3 models, index 0 hides the left arrow, index 1 shows both and index 2 hides the right
    // one, as 2 is greater than 3 - 2.
    SetActive(leftArrow, currentIndex != 0);
    SetActive(rightArrow, currentIndex <= ModelCount() - 2);

    Hat* hat = FirstHatWithId(currentHatId);
    // The comparison ignores case, so an id of "NONE" matches too. It may belong to a model
    // without a hat in the registry, which is why the title is also handled in the branch below.
    const bool none = engine::StringUtil::ToLowerInvariant(currentHatId) == "none";
    SetActive(noneIcon, none);
    if (!hat) {
        engine::Debug::LogWarning("The hat shop has no hat at index " + std::to_string(currentIndex), this);
        SetActive(RVbuttonObj, false);
        SetActive(purchaseButtonObj, false);
        SetText(title, none ? "NO HAT" : std::string());
        return;
    }
    const Hat::PurchaseState state = hat->GetState();
    if (engine::Graphic* image = ButtonImage(purchaseButton.get())) {
        // A state without an authored entry leaves the button fully transparent; of several
        // entries for one state the first counts.
        engine::Color colour(0, 0, 0, 0);
        for (const PurchaseMetaData& entry : purchaseButtonStates)
            if (entry.purchaseState == state) {
                colour = entry.primaryColor;
                break;
            }
        image->set_color(colour);
    }
    SetText(purchaseButtonTxt, hat->GetActionText());
    SetText(title, none ? "NO HAT" : engine::StringUtil::ToUpperInvariant(currentHatId) + " HAT");
    if (title) title->set_color(hat->IsUnlocked() ? unlockedItemColor : lockedItemColor);
    RefreshRVButton(hat);
}

void UIShopScreen::RefreshRVButton(Hat* hat) {
    if (!hat) return;
    // Just one of the two buttons is shown. With 2 of 3 videos watched the text is "WATCH 2/3";
    // the third makes IsPurchased true, and the purchase button returns so that the hat can be
    // equipped.
    if (hat->RVsRequired == 0 || hat->IsPurchased()) {
        SetActive(RVbuttonObj, false);
        SetActive(purchaseButtonObj, true);
        return;
    }
    SetActive(RVbuttonObj, true);
    SetActive(purchaseButtonObj, false);
    SetText(RVButtonText,
            "WATCH " + std::to_string(hat->GetRVsWatched()) + "/" + std::to_string(hat->RVsRequired));
}

void UIShopScreen::OnClickLeft() {
    if (currentIndex == 0) return;
    Haptics::Play(HapticPreset::LightImpact);
    --currentIndex;
    Refresh();
}

void UIShopScreen::OnClickRightArrow() {
    // The limit is the number of models, not the registry size, and matches the test that hides
    // the right arrow in Refresh.
    if (currentIndex >= ModelCount() - 1) return;
    ++currentIndex;
    Haptics::Play(HapticPreset::LightImpact);
    Refresh();
}

void UIShopScreen::OnClickShopAction() {
    // Looked up by index, so a model past the registry's end has no hat and the click does
    // nothing.
    Hat* hat = GetCurrentHat();
    if (!hat) return;
    switch (hat->GetState()) {
        case Hat::PurchaseState::PURCHASED_NON_EQUIPPED:
            hat->Equip();
            Refresh();
            return;
        case Hat::PurchaseState::CAN_AFFORD: {
            const PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
            Wallet* wallet = player ? player->currencies.get() : nullptr;
            if (!wallet || !wallet->money) return;
            wallet->money->Subtract(hat->cost, false, false);
            // The flag is stored before UpdateHats runs, so the purchase is already in the
            // preferences by then. Buying does not equip: the refresh turns the button to "EQUIP"
            // and a second click wears the hat.
            hat->SetPurchased(1);
            GameAnalytics::LogBoughtHat(hat->GetId());
            KorrinSDK::PlatformSaveSync::UpdateHats();
            Refresh();
            return;
        }
        // Covers the hat already worn and the one the player cannot afford.
        default:
            return;
    }
}

void UIShopScreen::OnClickRV() {
    // The ad may finish after the screen is gone, so the callback holds a reference and tests it
    // instead of using a bare this.
    engine::Ref<UIShopScreen> self = this;
    AdsManager::ShowRewarded(
        AdVariantReference(kRewardedVariant),
        [self](bool success) {
            if (self) self->OnRewardedResult(success);
        },
        "");
}

void UIShopScreen::OnRewardedResult(bool success) {
    if (!success) return;
    Haptics::Play(HapticPreset::MediumImpact);
    // The video is credited to the hat shown when the result arrives. Counting past RVsRequired
    // does no harm, because completion is tested with at least, not equality.
    if (Hat* hat = FirstHatWithId(currentHatId)) hat->SetRVsWatched(hat->GetRVsWatched() + 1);
    Refresh();
}
