/*
 * Keeps the part of a list that does not depend on row type: hiding the template, removing rows
 * and forcing a layout pass.
 */
#include "foundation/ui/SimpleListBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(ListItemView, "ListItemView", engine::MonoBehaviour) {}
ENGINE_REGISTER(SimpleListBuilder, "SimpleListBuilder", engine::MonoBehaviour) {
    type.Field("prefabItem", &SimpleListBuilder::prefabItem)
        .Field("rebuildCanvasOnRefresh", &SimpleListBuilder::rebuildCanvasOnRefresh);
}

void SimpleListBuilder::Awake() {
    if (prefabItem) prefabItem->gameObject()->SetActive(false);
}

void SimpleListBuilder::Clear() {
    // A row destroyed elsewhere leaves an empty reference, which is skipped.
    for (const engine::Ref<ListItemView>& row : items)
        if (row) engine::Object::Destroy(row->gameObject());
    items.clear();
}

void SimpleListBuilder::Rebuild() {
    if (!rebuildCanvasOnRefresh) return;
    // An object without a rectangle transform has nothing to lay out, so the call then does
    // nothing.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform()))
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}
