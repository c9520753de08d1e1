// InventoryListView: the on-screen list of a character's resource storage: one row per displayed
// resource with its icon and amount, and an optional line of the displayed total against the
// limit. Rows are copies of an authored row; a goal row shows an amount against a target and
// colours its background by whether the target is reached. Scene components; main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "characters/character/CharacterBase.h"
#include "engine/math/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "production/inventory/ResourceStorage.h"

class ResourceAmountView : public engine::MonoBehaviour {
public:
    using StackPtr = std::shared_ptr<ResourceAmountStack>;

    // The content's icon and "x " + its amount.
    virtual void Refresh(const StackPtr& content, const StackPtr& target);

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> amount;
};

class ResourceGoalAmountView : public ResourceAmountView {
public:
    // The amount held up to the target, and the target; without a target, as a plain row.
    void Refresh(const StackPtr& content, const StackPtr& target) override;

    engine::Ref<engine::Image> background;
    engine::Color backgroundColorIncomplete{1, 1, 1, 1};
    engine::Color backgroundColorComplete{1, 1, 1, 1};
    engine::Ref<engine::Text> targetAmount;
};

class InventoryListView : public engine::MonoBehaviour {
public:
    enum class MaxDisplayMode { NONE = 0, PREFIX_MAX_SUFFIX = 1, CURRENT_AND_MAX = 2 };
    using StackPtr = std::shared_ptr<ResourceAmountStack>;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    virtual void AddRow(const StackPtr& content, const StackPtr& target);
    virtual void Refresh();
    // Shows the storage and follows its displayed contents; targets are optional goal amounts.
    virtual void Bind(ResourceStorage* shown, std::optional<std::vector<StackPtr>> goals);

    size_t RowCount() const { return rowViews.size(); }
    ResourceAmountView* RowFor(const StackPtr& stack) const;

    static inline engine::Ref<InventoryListView> instance;

    engine::Ref<ResourceAmountView> listItem;
    MaxDisplayMode maxItemsDisplayMode = MaxDisplayMode::CURRENT_AND_MAX;
    std::string maxItemsPrefix;
    std::string maxItemsSuffix = " MAX";
    std::string maxItemsSeparator = "/";
    engine::Ref<engine::Text> maxItemsDisplay;
    engine::Ref<CharacterBase> connectedCharacter;
    engine::Ref<ResourceStorage> storage;
    std::optional<std::vector<StackPtr>> targets;

private:
    StackPtr TargetFor(const StackPtr& content) const;
    bool RowsOutOfDate() const;
    void Unbind();

    std::vector<std::pair<StackPtr, engine::Ref<ResourceAmountView>>> rowViews;  // in display order
    engine::SubscriptionId storageSubscription_ = 0;
};
