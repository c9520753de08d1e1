// PortalCraftBuilding: a craft building tied to one portal that makes exactly what the portal
// still needs: its recipes (TTACraftable) take only as much input as the portal's outstanding
// requirement calls for, make nothing on their own, are unlocked from the start, and the
// building shows a crafted prompt once nothing more is needed. Scene component; main thread.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "production/crafting/CraftBuilding.h"

class Portal;

class TTACraftable : public Craftable {
public:
    void AddDepositStation(CraftBuilding* owner) override;
    void ProduceIdle(float) override {}
    // Only the first held entry of the input counts, capped by what is still needed.
    std::vector<ResourceTransfer> GatherDeposits(CharacterBase* character) override;

    // Input units the building still needs to receive.
    int GetNeededInput(const ResourceReference& input) const;
    void Deposit(CharacterBase* character);
    // Hands the output stock to the player at once; its labels fly one unit per interval.
    void GiveOutputs(float interval, float delay);

    engine::Ref<Portal> portal;
};

class PortalCraftBuilding : public CraftBuilding {
public:
    void Awake() override;
    void Start() override;
    void RefreshAffordablePrompt() override;

    // The name in capitals with a trailing S for the title, or with a small s for the prompt;
    // a name that already ends in s only changes case.
    static std::string Pluralize(const std::string& text, bool upper);

    engine::Ref<engine::Text> buildingTitleLabel;
    engine::Ref<engine::Text> craftedPromptTitle;
    engine::Ref<Portal> portalBuilding;
    engine::Ref<engine::GameObject> craftDisplay;
    engine::Ref<engine::GameObject> craftedPrompt;

private:
    engine::SubscriptionId removedSubscription_ = 0;
};
