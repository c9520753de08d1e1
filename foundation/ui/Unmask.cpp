/*
 * Places this transform over a target in two ways. SetTarget and FitTo act at once, and FitTo also
 * copies the size; LateUpdate then repeats the position copy alone, so a later size change needs
 * another FitTo.
 */
#include "foundation/ui/Unmask.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER(Unmask, "Unmask", engine::MonoBehaviour) {
    type.Field("fitTarget", &Unmask::fitTarget).Field("fitOnLateUpdate", &Unmask::fitOnLateUpdate);
}

void Unmask::SetTarget(engine::Transform* target) {
    fitTarget = target;
    if (target) transform()->set_position(target->position());
}

void Unmask::FitTo(engine::Transform* target) {
    SetTarget(target);
    // A missing target casts to null, and then the size stays as it was.
    auto* own = dynamic_cast<engine::RectTransform*>(transform());
    auto* other = dynamic_cast<engine::RectTransform*>(target);
    if (own && other) own->set_sizeDelta(other->sizeDelta());
}

void Unmask::LateUpdate() {
    if (!fitOnLateUpdate) return;
    if (engine::Transform* target = fitTarget.get()) transform()->set_position(target->position());
}
