#include "foundation/util/SceneObjectUtils.h"

#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"

namespace SceneObjectUtils {

bool IsPointerOverUI() {
    const engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    if (events->IsPointerOverGameObject(engine::EventSystem::kMouseLeftId)) return true;
    if (engine::Input::touchCount() > 0) {
        const engine::Touch first = engine::Input::GetTouch(0);
        if (first.phase == engine::TouchPhase::Began) return events->IsPointerOverGameObject(first.fingerId);
    }
    return false;
}

bool TryGetCombinedBounds(const engine::GameObject* object, engine::Bounds& bounds) {
    if (!object) return false;
    bool found = false;
    for (const engine::Renderer* renderer : object->GetComponentsInChildren<engine::Renderer>()) {
        if (!renderer->enabled()) continue;
        if (!found) {
            bounds = renderer->bounds();
            found = true;
        } else {
            bounds.Encapsulate(renderer->bounds());
        }
    }
    return found;
}

void ScaleToSize(engine::GameObject* object, float size) {
    engine::Bounds bounds;
    if (!TryGetCombinedBounds(object, bounds)) return;
    const engine::Vector3 s = bounds.size();
    const float largest = s.x > s.y && s.x > s.z ? s.x : (s.y > s.x && s.y > s.z ? s.y : s.z);
    if (largest <= 0) return;
    engine::Transform* t = object->transform();
    t->set_localScale(t->localScale() * (size / largest));
}

}  // namespace SceneObjectUtils
