// UIAllSquadKO: the popup shown 0.3 s after the last squad helper is knocked out: revive the squad
// for a rewarded video (losing a share of the money), or reload the island. A screen of the island
// scenes; real-time delay; main thread.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/core/Object.h"
#include "foundation/ui/UIPanel.h"
#include "progression/economy/Currency.h"

class Animal;

class UIAllSquadKO : public UIPanel {
public:
    UIAllSquadKO();
    void Awake() override;
    void OnDestroy() override;

    void OnHelperDead(Animal* animal);
    // Once while pending or shown.
    void Show() override;
    void ShowNow();
    void OnClickReviveRV();
    void OnReviveResult(bool success);
    void OnClickNoThanks();
    void ReviveSquad();

    static inline engine::Event<> onReviveAll;

    engine::Ref<engine::Text> coinLossAmountTXT;
    CurrencyReference currencyDisplay{"money"};
    int coinLoss = -1;
    bool isShowing = false;

private:
    void ReviveHelpers();
};
