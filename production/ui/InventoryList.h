// InventoryList: the on-screen list of a ResourceInventory: one row per held resource, for the
// heads-up backpack, a craft building's store and a portal's deposit (with a goal per resource).
// Row kinds: the plain row, the goal row (held against target, coloured by completion) and the
// row with a discard button, whose popup throws one resource away. Beside them, the display of
// what a craft building still needs for its next product and a button that exchanges one
// currency for another at a fixed rate. Scene components; main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "foundation/ui/UIPanel.h"
#include "production/inventory/ResourceInventory.h"
#include "progression/economy/Currency.h"

class CraftBuilding;

class InventoryItemView : public engine::MonoBehaviour {
public:
    // The resource's icon and "x " + the amount.
    virtual void Refresh(const ResourceInventoryItem& shown, const std::optional<ResourceInventoryItem>& goal);
    virtual void OnRefreshed() {}

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> amount;
    ResourceInventoryItem item;
};

class InventoryGoalItem : public InventoryItemView {
public:
    // Held amount capped at the goal, and the goal; without a goal the goal counts as 0.
    void Refresh(const ResourceInventoryItem& shown, const std::optional<ResourceInventoryItem>& goal) override;

    engine::Ref<engine::Image> background;
    engine::Color backgroundColorIncomplete{1, 1, 1, 1};
    engine::Color backgroundColorComplete{1, 1, 1, 1};
    engine::Ref<engine::Text> targetAmount;
};

class InventoryTrashItem : public InventoryItemView {
public:
    void OnRefreshed() override;
    // Opens the discard popup for this row's resource.
    void OnClickTrash();
};

class InventoryList : public engine::MonoBehaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    virtual void Refresh();
    virtual void CreateRow(const ResourceInventoryItem& shown, const std::optional<ResourceInventoryItem>& goal);
    // Shows the inventory and follows its changes; goals are optional target amounts.
    virtual void Bind(ResourceInventory* shown, std::optional<std::vector<ResourceInventoryItem>> targets);
    // Rebuilds the layout of the list's surroundings on the scheduler's next tick.
    void ForceParentRefresh();
    // The rebuild itself: the parent's children with a layout group, the parent, the heads-up screen.
    void RebuildParentLayout();

    size_t RowCount() const { return rows.size(); }
    InventoryItemView* RowFor(const ResourceReference& resource) const;

    engine::Ref<InventoryItemView> listItem;
    ResourceInventory* inventory = nullptr;  // the owner's inventory
    std::optional<std::vector<ResourceInventoryItem>> goals;

private:
    std::optional<ResourceInventoryItem> GoalFor(const ResourceReference& resource) const;
    bool RowsStale() const;
    void Unbind();

    std::vector<std::pair<std::string, engine::Ref<InventoryItemView>>> rows;  // by resource id, in order
    engine::SubscriptionId subscription_ = 0;
    std::weak_ptr<const int> inventoryLifetime_;  // expires with the inventory
};

class UIDiscardInventoryItemPopup : public UIPanel {
public:
    void Awake() override;
    void Open(const ResourceInventoryItem& shown);
    // Drops every unit of the resource from the player's backpack.
    void OnClickDiscard();

    static inline engine::Ref<UIDiscardInventoryItemPopup> instance;
    engine::Ref<engine::Text> text;
    engine::Event<> onRemovedItem;
    ResourceInventoryItem item;
};

class ExchangeAmountDisplay : public engine::MonoBehaviour {
public:
    void Start() override;
    void OnDestroy() override;
    void Refresh();

    engine::Ref<engine::Text> leftAmount;
    engine::Ref<engine::Image> leftIcon;
    engine::Ref<engine::Text> rightAmount;
    engine::Ref<engine::Image> rightIcon;
    engine::Ref<CraftBuilding> building;

private:
    engine::SubscriptionId subscription_ = 0;
};

class UICurrencyPurchaser : public engine::MonoBehaviour {
public:
    void Start() override;
    void OnClickPurchase();

    CurrencyReference costCurrency;
    CurrencyReference returnCurrency;
    engine::Ref<engine::Text> costTXT;
    engine::Ref<engine::Text> returnedTXT;
    engine::Ref<engine::Image> currencyImg;
    double cost = 1;
    double returned = 2;
};
