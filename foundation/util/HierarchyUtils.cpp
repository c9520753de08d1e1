#include "foundation/util/HierarchyUtils.h"

#include <algorithm>

#include "engine/Transform.h"
#include "foundation/util/SceneObjectUtils.h"

namespace HierarchyUtils {

void SetLayerRecursively(engine::GameObject* object, int layer) {
    if (!object) return;
    object->set_layer(layer);
    for (engine::Transform* child : object->transform()->children())
        SetLayerRecursively(child->gameObject(), layer);
}

void DestroyChildren(engine::GameObject* object, const std::vector<engine::GameObject*>& keep) {
    if (!object) return;
    // A copy: destroying at once (outside play) would change the list under the walk.
    const std::vector<engine::Transform*> children = object->transform()->children();
    for (engine::Transform* child : children)
        if (std::find(keep.begin(), keep.end(), child->gameObject()) == keep.end())
            SceneObjectUtils::DestroySafe(child->gameObject());
}

}  // namespace HierarchyUtils
