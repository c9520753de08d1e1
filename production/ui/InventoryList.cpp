/*
 * Turns a bound ResourceInventory into rows cloned from a hidden template and redraws them when
 * the inventory raises onChanged. A refresh updates the rows in place while they match the held
 * resource ids, and otherwise destroys and recreates them. A trash row hands its item to the
 * shared discard popup, which removes that resource from the local player's inventory and has the
 * heads-up list's layout rebuilt. The exchange display follows a craft building's inventory
 * through a subscription of its own, and the currency button works directly on the player's
 * wallet.
 */
#include "production/ui/InventoryList.h"

#include <algorithm>
#include <cctype>

#include "characters/character/CharacterBase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "foundation/scheduling/TweenEngine.h"
#include "production/crafting/CraftBuilding.h"
#include "progression/economy/NumberFormatter.h"
#include "progression/economy/Wallet.h"
#include "world/hud/UIHUDScreen.h"

ENGINE_REGISTER(InventoryItemView, "InventoryItemView", engine::MonoBehaviour) {
    type.Field("icon", &InventoryItemView::icon).Field("amount", &InventoryItemView::amount);
}
ENGINE_REGISTER(InventoryGoalItem, "InventoryGoalItem", InventoryItemView) {
    type.Field("background", &InventoryGoalItem::background)
        .Field("backgroundColorIncomplete", &InventoryGoalItem::backgroundColorIncomplete)
        .Field("backgroundColorComplete", &InventoryGoalItem::backgroundColorComplete)
        .Field("targetAmount", &InventoryGoalItem::targetAmount);
}
ENGINE_REGISTER(InventoryTrashItem, "InventoryTrashItem", InventoryItemView) {}
// Only the template is registered here; the inventory and goals arrive through Bind, and the rows
// are built by Refresh.
ENGINE_REGISTER(InventoryList, "InventoryList", engine::MonoBehaviour) {
    type.Field("listItem", &InventoryList::listItem);
}
ENGINE_REGISTER(UIDiscardInventoryItemPopup, "UIDiscardInventoryItemPopup", UIPanel) {
    type.Field("text", &UIDiscardInventoryItemPopup::text);
}
// The building is not among the fields because Start finds it among the parents.
ENGINE_REGISTER(ExchangeAmountDisplay, "ExchangeAmountDisplay", engine::MonoBehaviour) {
    type.Field("leftAmount", &ExchangeAmountDisplay::leftAmount)
        .Field("leftIcon", &ExchangeAmountDisplay::leftIcon)
        .Field("rightAmount", &ExchangeAmountDisplay::rightAmount)
        .Field("rightIcon", &ExchangeAmountDisplay::rightIcon);
}
ENGINE_REGISTER(UICurrencyPurchaser, "UICurrencyPurchaser", engine::MonoBehaviour) {
    type.Field("costCurrency", &UICurrencyPurchaser::costCurrency)
        .Field("returnCurrency", &UICurrencyPurchaser::returnCurrency)
        .Field("costTXT", &UICurrencyPurchaser::costTXT)
        .Field("returnedTXT", &UICurrencyPurchaser::returnedTXT)
        .Field("currencyImg", &UICurrencyPurchaser::currencyImg)
        .Field("cost", &UICurrencyPurchaser::cost)
        .Field("returned", &UICurrencyPurchaser::returned);
}

namespace {

// Gives null for a resource without a definition, and callers pass that on as the sprite.
engine::Sprite* IconOf(const ResourceReference& resource) {
    const Resource* definition = resource.GetResource();
    return definition ? definition->icon.get() : nullptr;
}

// Does nothing for a null transform or one that is not a RectTransform, because the cast then
// yields null.
void RebuildNow(engine::Transform* transform) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform))
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

InventoryList* HudInventoryList() {
    UIHUDScreen* hud = UIHUDScreen::Instance.get();
    return hud ? hud->inventoryDisplay.get() : nullptr;
}

// Rebuilds at once and again through the scheduler, so changes that settle after this call are
// laid out too. Without a heads-up list it does nothing.
void RefreshHudLayoutNowAndNextTick() {
    if (InventoryList* list = HudInventoryList()) {
        list->RebuildParentLayout();
        list->ForceParentRefresh();
    }
}

}  // namespace

// ---- Rows ----------------------------------------------------------------------------------------------

void InventoryItemView::Refresh(const ResourceInventoryItem& shown, const std::optional<ResourceInventoryItem>&) {
    // The row keeps a copy of what it shows, which a trash row later passes to the discard popup.
    item = shown;
    if (icon) icon->set_sprite(IconOf(shown.resource));
    if (amount) amount->set_text("x " + NumberFormatter::FormatWithSmallSuffix(shown.amount, 2, "", ""));
    // Must come last: the trash row rebuilds its parent's layout in this hook, and that has to
    // measure the new text.
    OnRefreshed();
}

// Replaces the base refresh entirely, so OnRefreshed is not called for goal rows. With 3 held of 5
// the row has the incomplete colour and shows 3; with 7 held of 5 it has the complete colour and
// shows 5. Without a goal the target is 0, so 7 held shows 0 in the complete colour.
void InventoryGoalItem::Refresh(const ResourceInventoryItem& shown, const std::optional<ResourceInventoryItem>& goal) {
    item = shown;
    const int target = goal ? goal->amount : 0;
    if (background)
        background->set_color(shown.amount < target ? backgroundColorIncomplete : backgroundColorComplete);
    if (icon) icon->set_sprite(IconOf(shown.resource));
    if (amount) amount->set_text(NumberFormatter::Format(std::min(shown.amount, target), 2, ""));
    if (targetAmount) targetAmount->set_text(NumberFormatter::Format(target, 2, ""));
}

void InventoryTrashItem::OnRefreshed() {
    if (engine::Transform* parent = transform()->parent()) RebuildNow(parent);
}

void InventoryTrashItem::OnClickTrash() {
    if (UIDiscardInventoryItemPopup* popup = UIDiscardInventoryItemPopup::instance.get()) popup->Open(item);
}

// ---- List ----------------------------------------------------------------------------------------------

void InventoryList::Awake() {
    // The template stays hidden and serves only as the source for CreateRow, which activates each
    // copy.
    if (listItem) listItem->gameObject()->SetActive(false);
}

void InventoryList::OnDestroy() { Unbind(); }

void InventoryList::Unbind() {
    // At a scene's teardown the inventory's owner may be gone before its list.
    if (inventory && subscription_ && !inventoryLifetime_.expired()) inventory->onChanged.Unsubscribe(subscription_);
    // Zero means no subscription, so a second call, such as OnDestroy after an earlier Unbind,
    // does not unsubscribe twice.
    subscription_ = 0;
}

void InventoryList::Bind(ResourceInventory* shown, std::optional<std::vector<ResourceInventoryItem>> targets) {
    // Has to run before the inventory field is overwritten, since Unbind unsubscribes from
    // whatever that field points to.
    Unbind();
    inventory = shown;
    inventoryLifetime_ = shown ? shown->Lifetime() : std::weak_ptr<const int>();
    goals = std::move(targets);
    if (inventory) {
        engine::Ref<InventoryList> self(this);
        // The handler holds a Ref and tests it before use instead of relying on a raw pointer to
        // the list.
        subscription_ = inventory->onChanged.Subscribe(this, [self] {
            if (self) self->Refresh();
        });
    }
    Refresh();
}

// Empty both when no goals were bound and when this resource has none. If a resource is listed
// twice, the first goal counts.
std::optional<ResourceInventoryItem> InventoryList::GoalFor(const ResourceReference& resource) const {
    if (!goals) return std::nullopt;
    for (const ResourceInventoryItem& goal : *goals)
        if (goal.resource.type == resource.type) return goal;
    return std::nullopt;
}

InventoryItemView* InventoryList::RowFor(const ResourceReference& resource) const {
    for (const auto& [id, view] : rows)
        if (id == resource.type) return view.get();
    return nullptr;
}

// Compares the ids in both directions: a row whose resource is no longer held, or a held resource
// without a live row, makes the rows stale. With rows for wood and stone, a new amount of wood is
// not stale, while losing stone or gaining iron is. Order is not compared. The inventory must not
// be null, which Refresh checks first.
bool InventoryList::RowsStale() const {
    const std::vector<ResourceInventoryItem>& items = inventory->GetItems();
    for (const auto& [id, view] : rows)
        if (std::none_of(items.begin(), items.end(), [&](const ResourceInventoryItem& i) { return i.resource.type == id; }))
            return true;
    return std::any_of(items.begin(), items.end(), [&](const ResourceInventoryItem& i) { return !RowFor(i.resource); });
}

void InventoryList::Refresh() {
    if (!inventory) return;
    if (!RowsStale()) {
        for (const ResourceInventoryItem& held : inventory->GetItems())
            if (InventoryItemView* view = RowFor(held.resource)) view->Refresh(held, GoalFor(held.resource));
        return;
    }
    // One id too many or too few replaces the whole set, so the new rows follow the inventory's
    // order.
    for (const auto& [id, view] : rows)
        if (view) engine::Object::Destroy(view->gameObject());
    rows.clear();
    for (const ResourceInventoryItem& held : inventory->GetItems()) CreateRow(held, GoalFor(held.resource));
}

void InventoryList::CreateRow(const ResourceInventoryItem& shown, const std::optional<ResourceInventoryItem>& goal) {
    if (!listItem) return;
    engine::GameObject* templateObject = listItem->gameObject();
    engine::GameObject* copy = engine::Object::Instantiate(templateObject);
    // The copy comes from a template that Awake deactivated, so it has to be switched on here.
    copy->SetActive(true);
    copy->transform()->SetParent(templateObject->transform()->parent(), false);
    copy->transform()->set_localScale(engine::Vector3::one);
    InventoryItemView* view = copy->GetComponent<InventoryItemView>();
    if (!view) return;
    rows.emplace_back(shown.resource.type, view);
    view->Refresh(shown, goal);
}

void InventoryList::ForceParentRefresh() {
    engine::Ref<InventoryList> self(this);
    DelayedInvoker::Schedule([self] {
        if (self) self->RebuildParentLayout();
    }, 0);
}

// Works from the inside out: children with a layout group first, then the parent, then the screen,
// so each outer layout uses sizes already updated within it.
void InventoryList::RebuildParentLayout() {
    if (engine::Transform* parent = transform()->parent()) {
        for (int i = 0; i < parent->childCount(); ++i) {
            engine::Transform* child = parent->GetChild(i);
            if (child && child->gameObject()->GetComponent<engine::LayoutGroup>()) RebuildNow(child);
        }
        RebuildNow(parent);
    }
    if (UIHUDScreen* hud = UIHUDScreen::Instance.get()) RebuildNow(hud->transform());
}

// ---- Discard popup -------------------------------------------------------------------------------------

void UIDiscardInventoryItemPopup::Awake() {
    UIPanel::Awake();
    // Trash rows reach the popup through this pointer, so their clicks do nothing until a popup
    // has run Awake.
    instance = this;
}

void UIDiscardInventoryItemPopup::Open(const ResourceInventoryItem& shown) {
    // Copied because the argument belongs to a row, which a list refresh may destroy while the
    // popup is still open.
    item = shown;
    std::string id = shown.resource.type;
    // Only the displayed copy is upper-cased, so "wood" reads WOOD while the item keeps the id
    // that removal needs. The unsigned char parameter matters because toupper is undefined for
    // negative values.
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (text) text->set_text("ARE YOU SURE YOU WANT TO DISCARD ALL <color=red>" + id + "</color>?");
    RefreshHudLayoutNowAndNextTick();
    Show();
}

void UIDiscardInventoryItemPopup::OnClickDiscard() {
    if (PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get())
        if (player->inventory) player->inventory->RemoveResource(item.resource);
    onRemovedItem.Raise();
    HideInstant();
    RefreshHudLayoutNowAndNextTick();
}

// ---- Exchange display ----------------------------------------------------------------------------------

void ExchangeAmountDisplay::Start() {
    building = GetComponentInParent<CraftBuilding>(true);
    // Draws the starting state, since the subscription below reports only later changes.
    Refresh();
    if (building && building->inventory) {
        engine::Ref<ExchangeAmountDisplay> self(this);
        subscription_ = building->inventory->onChanged.Subscribe(this, [self] {
            if (self) self->Refresh();
        });
    }
}

void ExchangeAmountDisplay::OnDestroy() {
    if (building && building->inventory && subscription_) building->inventory->onChanged.Unsubscribe(subscription_);
}

// Shows the building's first craftable only. If it takes 5 units and 2 are held, the target is 3;
// a label reading 5 then counts down from 5 to 3 in 0.3 seconds, passing 4 at t = 0.5.
void ExchangeAmountDisplay::Refresh() {
    if (!building || building->craftables.empty() || !building->inventory) return;
    const Craftable& recipe = *building->craftables.front();
    const int held = building->inventory->GetAmount(recipe.inputResource.resource);
    const double to = recipe.inputResource.amount - held;
    double from = 0;
    if (leftAmount) {
        try {
            from = std::stod(leftAmount->text());
        } catch (const std::exception&) {
            from = 0;  // the authored text holds no number: count from 0
        }
    }
    // The tween runs on after this method returns, so it captures the label and both numbers by
    // value, and tests the label on each step.
    engine::Ref<engine::Text> label = leftAmount;
    TweenEngine::TweenLinear(0.3f, [label, from, to](float t) {
        if (label) label->set_text(NumberFormatter::Format(from + t * (to - from), 0, ""));
    });
    if (leftIcon) leftIcon->set_sprite(IconOf(recipe.inputResource.resource));
    if (rightAmount) rightAmount->set_text("1");
    if (rightIcon) rightIcon->set_sprite(IconOf(recipe.outputResource));
}

// ---- Currency exchange ---------------------------------------------------------------------------------

void UICurrencyPurchaser::Start() {
    // Written once here, so a later change to cost or returned affects purchases but not these
    // labels.
    if (costTXT) costTXT->set_text(NumberFormatter::Format(cost, 2, ""));
    if (returnedTXT) returnedTXT->set_text(NumberFormatter::Format(returned, 2, ""));
}

void UICurrencyPurchaser::OnClickPurchase() {
    PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
    Wallet* wallet = player ? player->currencies.get() : nullptr;
    // A balance equal to the cost is enough: with a cost of 1, a wallet holding 1 can buy.
    if (!wallet || wallet->GetAmount(costCurrency) < cost) return;
    auto paid = costCurrency.GetStackIn(wallet);
    auto earned = returnCurrency.GetStackIn(wallet);
    // Both stacks are looked up before either is changed, so a missing return currency cannot cost
    // the player the payment.
    if (!paid || !earned) return;
    paid->Remove(cost, false, false);
    earned->Add(returned, false, false);
}

namespace {
// A new run starts without the last run's scene objects.
ENGINE_RUN_RESET([] { UIDiscardInventoryItemPopup::instance = {}; });
}  // namespace
