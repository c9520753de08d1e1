/*
 * Offers a gift of currency that can be taken once, with the claim kept in player preferences.
 * Start shows the stored state; a click checks it, records the claim, then pays and shows the
 * overlay.
 */
#include "foundation/events/FreeCurrencyBtn.h"

#include "characters/character/CharacterBase.h"
#include "engine/storage/PlayerPrefs.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "progression/economy/Wallet.h"

ENGINE_REGISTER(FreeCurrencyBtn, "FreeCurrencyBtn", engine::MonoBehaviour) {
    // The title is also part of the storage key, so changing it makes the offer count as unclaimed
    // again.
    type.Field("purchaseTitle", &FreeCurrencyBtn::purchaseTitle)
        .Field("rewardPurchase", &FreeCurrencyBtn::rewardPurchase)
        .Field("amount", &FreeCurrencyBtn::amount)
        .Field("purchasedOverlay", &FreeCurrencyBtn::purchasedOverlay)
        .Field("title", &FreeCurrencyBtn::title);
}

bool FreeCurrencyBtn::IsClaimed() const {
    // A key that was never written reads as 0, meaning unclaimed.
    return engine::PlayerPrefs::GetInt(ClaimedKey(), 0) == 1;
}

void FreeCurrencyBtn::SetClaimed(bool claimed) const {
    engine::PlayerPrefs::SetInt(ClaimedKey(), claimed ? 1 : 0);
}

void FreeCurrencyBtn::Start() {
    if (purchasedOverlay) purchasedOverlay->SetActive(IsClaimed());
    if (title) title->set_text(purchaseTitle);
}

void FreeCurrencyBtn::OnClickPurchase() {
    if (IsClaimed()) return;
    // Stored before the payout, so another click stops at the check above.
    SetClaimed(true);
    if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlayVictoryBurst();
    if (PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get())
        if (player->currencies)
            if (auto stack = player->currencies->GetCurrency(rewardPurchase.type)) stack->Add(amount, false, false);
    if (purchasedOverlay) purchasedOverlay->SetActive(true);
}
