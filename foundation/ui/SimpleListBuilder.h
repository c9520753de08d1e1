// SimpleListBuilder: the untyped list base. Subclasses copy the hidden template row
// (`prefabItem`), fill the copies, add them to `items` and call Rebuild; Clear removes them all.
// ListItemView is the row base. Scene components owned by their screen; main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class ListItemView : public engine::MonoBehaviour {
public:
    virtual void Refresh() {}
};

class SimpleListBuilder : public engine::MonoBehaviour {
public:
    void Awake() override;
    // Destroys every row's object; the rows get no call of their own.
    virtual void Clear();
    // Lays the builder's own rectangle out at once when rebuildCanvasOnRefresh is set.
    virtual void Rebuild();

    engine::Ref<ListItemView> prefabItem;
    bool rebuildCanvasOnRefresh = false;

protected:
    std::vector<engine::Ref<ListItemView>> items;
};
