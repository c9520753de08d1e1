/*
 * Answers questions about scene objects and changes their scale, position or lifetime. Sizing and
 * placement rest on TryGetCombinedBounds, which merges the boxes of the enabled renderers; when it
 * finds none, scaling is skipped and the reported size is zero. Both scaling functions share one
 * helper that picks a deciding axis and applies a single factor to the whole scale. Nothing is
 * stored between calls, so the bounds are measured anew each time.
 */
#include "foundation/util/SceneObjectUtils.h"

#include "engine/platform/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/text/StringUtil.h"
#include "engine/core/Transform.h"

namespace SceneObjectUtils {

bool IsPointerOverUI() {
    const engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    if (events->IsPointerOverGameObject(engine::EventSystem::kMouseLeftId)) return true;
    if (engine::Input::touchCount() > 0) {
        const engine::Touch first = engine::Input::GetTouch(0);
        // The touch is looked up by its own finger id, and only in the frame it begins; a finger
        // that is already moving or resting falls through to false.
        if (first.phase == engine::TouchPhase::Began) return events->IsPointerOverGameObject(first.fingerId);
    }
    return false;
}

bool TryGetCombinedBounds(const engine::GameObject* object, engine::Bounds& bounds) {
    if (!object) return false;
    bool found = false;
    for (const engine::Renderer* renderer : object->GetComponentsInChildren<engine::Renderer>()) {
        // Disabled renderers are skipped so that hidden parts do not enlarge the box.
        if (!renderer->enabled()) continue;
        if (!found) {
            // The first box is copied, not merged: growing a default box would also take in
            // whatever point that box starts at. When no renderer qualifies, the caller's bounds
            // stay untouched.
            bounds = renderer->bounds();
            found = true;
        } else {
            bounds.Encapsulate(renderer->bounds());
        }
    }
    return found;
}

namespace {

// The axis whose size decides the scale: x or y only when strictly the largest, else z.
int DecidingAxis(engine::Vector3 s) {
    if (s.x > s.y && s.x > s.z) return 0;
    if (s.y > s.x && s.y > s.z) return 1;
    return 2;
}

float Axis(engine::Vector3 v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Multiplies the local scale by target / the bounds' size on the deciding axis.
void ScaleDecidingAxisTo(engine::GameObject* object, engine::Vector3 target) {
    engine::Bounds bounds;
    if (!TryGetCombinedBounds(object, bounds)) return;
    const engine::Vector3 s = bounds.size();
    const int axis = DecidingAxis(s);
    const float current = Axis(s, axis);
    // Bounds without extent on the deciding axis would make the division below meaningless, so the
    // scale is left alone.
    if (current <= 0) return;
    engine::Transform* t = object->transform();
    // One factor for all three axes keeps the proportions. Bounds of (2, 4, 1) with a target of
    // (3, 2, 5) are decided by y: the factor is 2 / 4 = 0.5 and the new size (1, 2, 0.5).
    t->set_localScale(t->localScale() * (Axis(target, axis) / current));
}

}  // namespace

void ScaleToSize(engine::GameObject* object, float size) {
    ScaleDecidingAxisTo(object, engine::Vector3(size, size, size));
}

void ScaleToFit(engine::GameObject* object, engine::Vector3 targetSize) {
    ScaleDecidingAxisTo(object, targetSize);
}

void DestroySafe(engine::Object* object) {
    if (!object) return;
    if (engine::Application::isPlaying())
        engine::Object::Destroy(object);
    else
        engine::Object::DestroyImmediate(object);
}

void PlaceOnPoint(engine::GameObject* object, engine::Vector3 point) {
    if (!object) return;
    engine::Transform* t = object->transform();
    // Done before measuring, so an object without an enabled renderer still ends with its pivot on
    // the point.
    t->set_position(point);
    engine::Bounds bounds;
    if (!TryGetCombinedBounds(object, bounds)) return;
    // The first term brings the centre of the bounds onto the point, the second lifts by half the
    // height. With a pivot at the centre and a height of 2, the object ends 1 above the point.
    t->set_position(t->position() + (point - bounds.center()) + engine::Vector3::up * bounds.extents().y);
}

engine::Vector3 GetBoundsSize(const engine::GameObject* object) {
    engine::Bounds bounds;
    if (!TryGetCombinedBounds(object, bounds)) return engine::Vector3::zero;
    return bounds.size();
}

std::string Capitalize(std::string_view text) {
    // Counted in characters: the continuation bytes of UTF-8 do not start one.
    size_t characters = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    // Empty and one-character texts leave here unchanged, so "a" stays "a" while "aB" becomes
    // "Ab".
    if (characters < 2) return std::string(text);
    size_t firstLength = 1;
    // Takes in all bytes of the first character, so that a multi-byte letter is not cut in two
    // before its case is changed.
    while (firstLength < text.size() && (static_cast<unsigned char>(text[firstLength]) & 0xC0) == 0x80)
        ++firstLength;
    return engine::StringUtil::ToUpperInvariant(text.substr(0, firstLength)) +
           engine::StringUtil::ToLowerInvariant(text.substr(firstLength));
}

}  // namespace SceneObjectUtils
