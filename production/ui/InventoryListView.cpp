/*
 * Keeps a list of UI rows in step with the displayed contents of a ResourceStorage. Bind swaps the
 * storage and optional goals, subscribes to the storage's change event and refreshes; after that,
 * each change event runs Refresh again. Refresh updates the existing rows in place while they
 * still match the contents, and otherwise destroys them and rebuilds through AddRow, which clones
 * the listItem template. rowViews links each stack to its row, and the row's virtual Refresh
 * decides whether a goal is drawn.
 */
#include "production/ui/InventoryListView.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "progression/economy/NumberFormatter.h"

ENGINE_REGISTER(ResourceAmountView, "ResourceAmountView", engine::MonoBehaviour) {
    type.Field("icon", &ResourceAmountView::icon).Field("amount", &ResourceAmountView::amount);
}
ENGINE_REGISTER(ResourceGoalAmountView, "ResourceGoalAmountView", ResourceAmountView) {
    type.Field("background", &ResourceGoalAmountView::background)
        .Field("backgroundColorIncomplete", &ResourceGoalAmountView::backgroundColorIncomplete)
        .Field("backgroundColorComplete", &ResourceGoalAmountView::backgroundColorComplete)
        .Field("targetAmount", &ResourceGoalAmountView::targetAmount);
}
ENGINE_REGISTER(InventoryListView, "InventoryListView", engine::MonoBehaviour) {
    type.Field("listItem", &InventoryListView::listItem)
        .Field("maxItemsDisplayMode", &InventoryListView::maxItemsDisplayMode)
        .Field("maxItemsPrefix", &InventoryListView::maxItemsPrefix)
        .Field("maxItemsSuffix", &InventoryListView::maxItemsSuffix)
        .Field("maxItemsSeparator", &InventoryListView::maxItemsSeparator)
        .Field("maxItemsDisplay", &InventoryListView::maxItemsDisplay)
        .Field("connectedCharacter", &InventoryListView::connectedCharacter);
}

namespace {

std::string Formatted(double value) { return NumberFormatter::Format(value, 2); }

// A stack without a definition clears the sprite, so a row that is refreshed again does not keep
// an earlier icon.
void ShowIcon(engine::Image* image, const ResourceAmountStack& content) {
    if (!image) return;
    const Resource* resource = content.GetDefinition();
    image->set_sprite(resource ? resource->icon.get() : nullptr);
}

}  // namespace

// ---- Rows ----------------------------------------------------------------------------------------------

void ResourceAmountView::Refresh(const StackPtr& content, const StackPtr&) {
    if (!content) return;
    ShowIcon(icon.get(), *content);
    if (amount) amount->set_text("x " + Formatted(content->Amount()));
}

// Draws held against goal. Held 3 of 5 shows 3 and 5 in the incomplete colour; held 7 of 5 shows 5
// and 5 in the complete colour, because the shown amount is capped at the goal while the colour is
// chosen from the uncapped one.
void ResourceGoalAmountView::Refresh(const StackPtr& content, const StackPtr& target) {
    if (!content) return;
    if (!target) {
        // The qualified call picks the base version directly; an unqualified Refresh would
        // dispatch back here and recurse. The target text is cleared because a row kept across a
        // new Bind may still show its former goal.
        ResourceAmountView::Refresh(content, target);
        if (targetAmount) targetAmount->set_text("");
        return;
    }
    const double held = content->Amount();
    const double goal = target->Amount();
    if (background) background->set_color(held >= goal ? backgroundColorComplete : backgroundColorIncomplete);
    ShowIcon(icon.get(), *content);
    if (amount) amount->set_text(Formatted(std::min(goal, held)));
    if (targetAmount) targetAmount->set_text(Formatted(goal));
}

// ---- List ----------------------------------------------------------------------------------------------

void InventoryListView::Awake() {
    instance = this;
    // The template is only a source for copies, so it is hidden itself; AddRow switches each copy
    // on.
    if (listItem) listItem->gameObject()->SetActive(false);
}

void InventoryListView::Start() {
    // Binds without goals. When connectedCharacter is set, this replaces whatever storage and
    // goals were bound before Start.
    if (connectedCharacter) Bind(connectedCharacter->resourceInventory.get(), std::nullopt);
}

void InventoryListView::OnDestroy() { Unbind(); }

void InventoryListView::Unbind() {
    // The subscription id belongs to the storage held at this moment, so Unbind has to run before
    // storage is reassigned. A storage that is empty or gone needs no unsubscribing, and the id is
    // reset either way.
    if (storage) storage->onDisplayedContentsChanged.Unsubscribe(storageSubscription_);
    storageSubscription_ = 0;
}

void InventoryListView::Bind(ResourceStorage* shown, std::optional<std::vector<StackPtr>> goals) {
    Unbind();
    storage = shown;
    targets = std::move(goals);
    if (storage) {
        // The callback holds a Ref and tests it, so a change event that arrives after this view is
        // gone does nothing.
        engine::Ref<InventoryListView> self(this);
        storageSubscription_ = storage->onDisplayedContentsChanged.Subscribe(this, [self] {
            if (self) self->Refresh();
        });
    }
    Refresh();
}

// Goals are matched by resource reference, not by stack identity, since a goal stack is a
// different object from the stored one. The first match wins; null means this content has no goal.
InventoryListView::StackPtr InventoryListView::TargetFor(const StackPtr& content) const {
    if (!targets || !content) return nullptr;
    for (const StackPtr& target : *targets)
        if (target && target->reference == content->reference) return target;
    return nullptr;
}

// Matches the very same stack object, unlike TargetFor: two stacks of one resource are two rows.
ResourceAmountView* InventoryListView::RowFor(const StackPtr& stack) const {
    for (const auto& [content, view] : rowViews)
        if (content == stack) return view.get();
    return nullptr;
}

// Needs a storage, which Refresh checks first. Membership is compared both ways: a row whose stack
// left the contents, or a displayed stack without a row, asks for a rebuild. Changed amounts alone
// do not, and neither does a changed position.
bool InventoryListView::RowsOutOfDate() const {
    const std::vector<StackPtr>& shown = storage->displayedContents;
    for (const auto& [content, view] : rowViews)
        if (std::find(shown.begin(), shown.end(), content) == shown.end()) return true;
    for (const StackPtr& stack : shown)
        if (!RowFor(stack)) return true;
    return false;
}

void InventoryListView::Refresh() {
    if (!storage) return;
    if (maxItemsDisplay) {
        // With a total of 12 and a limit of 50, PREFIX_MAX_SUFFIX shows only the 50 between prefix
        // and suffix, while CURRENT_AND_MAX shows 12, the separator and 50.
        const std::string limit = Formatted(storage->GetTotalItemsLimit());
        maxItemsDisplay->set_text(maxItemsDisplayMode == MaxDisplayMode::PREFIX_MAX_SUFFIX
                                      ? maxItemsPrefix + limit + maxItemsSuffix
                                      : Formatted(storage->GetDisplayedTotal()) + maxItemsSeparator + limit);
    }
    if (!RowsOutOfDate()) {
        // Goals are looked up again on each pass, so a Bind that changes only the goals reaches
        // rows that stay.
        for (const auto& [content, view] : rowViews)
            if (view) view->Refresh(content, TargetFor(content));
        return;
    }
    // All rows go before new ones are made, so rowViews ends up in the order of displayedContents
    // with no entry for a destroyed row.
    for (const auto& [content, view] : rowViews)
        if (view) engine::Object::Destroy(view->gameObject());
    rowViews.clear();
    for (const StackPtr& stack : storage->displayedContents) {
        // With goals bound, a stack of 0 still gets a row, so that missing resources stay visible.
        // Without goals, stacks of 0 and 4 give one row, for the 4.
        if (targets)
            AddRow(stack, TargetFor(stack));
        else if (stack->Amount() > 0)
            AddRow(stack, nullptr);
    }
}

void InventoryListView::AddRow(const StackPtr& content, const StackPtr& target) {
    if (!listItem) return;
    engine::GameObject* templateObject = listItem->gameObject();
    engine::GameObject* copy = engine::Object::Instantiate(templateObject);
    copy->SetActive(true);
    // The copy joins the template's own parent, so it is laid out where the template was authored.
    copy->transform()->SetParent(templateObject->transform()->parent(), false);
    copy->transform()->set_localScale(engine::Vector3::one);
    ResourceAmountView* view = copy->GetComponent<ResourceAmountView>();
    if (!view) return;
    // Recorded under its stack so that later refreshes find this row through RowFor and update it
    // instead of adding another.
    rowViews.emplace_back(content, view);
    view->Refresh(content, target);
}

namespace {
// A new run starts without the last run's scene objects and listeners.
ENGINE_RUN_RESET([] {
    InventoryListView::instance = {};
});
}  // namespace
