#include "foundation/util/HierarchyUtils.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/core/Transform.h"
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

void StripComponents(engine::GameObject* object, const std::vector<std::type_index>& keep) {
    if (!object) return;
    // Handles, since outside play a component goes at once and may be met again (a joint).
    std::vector<engine::Ref<engine::Component>> found;
    for (engine::Component* component : object->GetComponentsInChildren<engine::Component>(true))
        found.emplace_back(component);
    for (const engine::Ref<engine::Component>& ref : found) {
        engine::Component* component = ref.get();
        // Any kind of transform stays: an object cannot be without one.
        if (!component || dynamic_cast<engine::Transform*>(component)) continue;
        const std::type_index type(typeid(*component));
        if (std::find(keep.begin(), keep.end(), type) != keep.end()) continue;
        if (type == typeid(engine::Rigidbody))
            for (engine::FixedJoint* joint : component->GetComponents<engine::FixedJoint>())
                SceneObjectUtils::DestroySafe(joint);
        SceneObjectUtils::DestroySafe(component);
    }
}

}  // namespace HierarchyUtils
