// ItemInfoView: one item on screen: its shown name, type text, icon, and (for weapons) its stats
// one per line. A scene component of the item screens; main thread.
#pragma once

#include "characters/items/Item.h"
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class ItemInfoView : public engine::MonoBehaviour {
public:
    // Each present field is set; no item clears nothing and logs.
    void Refresh(const Item* item);

    engine::Ref<engine::Text> itemName;
    engine::Ref<engine::Text> itemType;
    engine::Ref<engine::Text> itemStats;
    engine::Ref<engine::Image> itemIcon;
};
