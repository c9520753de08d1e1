/*
 * Exposes three operations on one referenced object as named messages, so that they can be
 * triggered by name as well as called directly. Awake settles which object is meant, and each
 * operation does nothing while the reference is empty.
 */
#include "foundation/animation/AnimatorReferenceHelper.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(AnimatorReferenceHelper, "AnimatorReferenceHelper", engine::MonoBehaviour) {
    type.Field("referenceObject", &AnimatorReferenceHelper::referenceObject);
}

AnimatorReferenceHelper::AnimatorReferenceHelper() {
    RegisterMessage("Activate", [this] { Activate(); });
    RegisterMessage("Deactivate", [this] { Deactivate(); });
    RegisterMessage("DestroyObject", [this] { DestroyObject(); });
}

void AnimatorReferenceHelper::Awake() {
    // An authored reference wins; before Awake an unset one stays empty.
    if (!referenceObject) referenceObject = gameObject();
    animator = GetComponent<engine::Animator>();
}

void AnimatorReferenceHelper::Activate() {
    if (referenceObject) referenceObject->SetActive(true);
}

void AnimatorReferenceHelper::Deactivate() {
    if (referenceObject) referenceObject->SetActive(false);
}

void AnimatorReferenceHelper::DestroyObject() {
    if (referenceObject) engine::Object::Destroy(referenceObject.get());
}
