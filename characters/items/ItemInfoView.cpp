/*
 * Copies one item's name, type text, icon and stats into whichever UI fields are assigned.
 */
#include "characters/items/ItemInfoView.h"

#include "characters/items/Weapon.h"
#include "engine/diag/Debug.h"

ENGINE_REGISTER(ItemInfoView, "Vanto.ItemSystem.ItemInfoView", engine::MonoBehaviour) {
    type.Field("itemName", &ItemInfoView::itemName)
        .Field("itemType", &ItemInfoView::itemType)
        .Field("itemStats", &ItemInfoView::itemStats)
        .Field("itemIcon", &ItemInfoView::itemIcon);
}

void ItemInfoView::Refresh(const Item* item) {
    if (!item) {
        engine::Debug::LogError("No item to show", this);
        return;
    }
    if (itemName) itemName->set_text(item->GetDisplayName());
    if (itemType) itemType->set_text(item->GetTypeText());
    if (itemIcon) itemIcon->set_sprite(item->GetIcon());
    if (!itemStats) return;
    const auto* equipable = dynamic_cast<const EquipableItem*>(item);
    // The reported item type decides whether stats are shown, so an equipable that is not sorted
    // as a weapon gets none. Writing empty text clears the stats of the item shown before.
    const bool weapon = item->GetItemType() == engine::TypeRegistry::Find<Weapon>();
    itemStats->set_text(weapon && equipable ? equipable->stats.GetText("\n") : "");
}
