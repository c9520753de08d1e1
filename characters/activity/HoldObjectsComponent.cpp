/*
 * Moves one object in and out of a character's grasp and fades the hand IK weights with tweens.
 * The hand IK is looked up once the owner's animation is ready; without it, picking up still
 * parents the object but moves no hands. HoldObject and ReleaseObject share heldObject, which
 * blocks a second pick-up until the first object is released.
 */
#include "characters/activity/HoldObjectsComponent.h"

#include "characters/character/CharacterBase.h"
#include "foundation/placement/HandIK.h"
#include "foundation/scheduling/TweenEngine.h"

ENGINE_REGISTER(HoldObjectsComponent, "HoldObjectsComponent", CharacterModelComponent) {
    type.Field("handIK", &HoldObjectsComponent::handIK);
}

namespace {
constexpr float kHandFadeSeconds = 0.4f;
}

void HoldObjectsComponent::SetOwner(SaveableEntity* entity) {
    CharacterModelComponent::SetOwner(entity);
    if (CharacterBase* wearer = character.get()) {
        // The callback can run later than this call, so it holds a Ref and tests it instead of
        // relying on a bare this.
        engine::Ref<HoldObjectsComponent> self = this;
        wearer->WhenAnimationReady([self] {
            if (self) self->FindHandIK();
        });
    }
}

void HoldObjectsComponent::FindHandIK() {
    if (CharacterBase* wearer = character.get())
        handIK = wearer->gameObject()->GetComponentInChildren<HandIK>(false);
}

void HoldObjectsComponent::HoldObject(engine::GameObject* obj) {
    if (heldObject || !obj || !character) return;
    heldObject = obj;
    obj->transform()->SetParent(character->transform(), true);
    HandIK* ik = handIK.get();
    if (ik && ik->handPositions && ik->handPositions->attachLeft && ik->handPositions->attachRight) {
        const engine::Vector3 middle =
            (ik->handPositions->attachLeft->position() + ik->handPositions->attachRight->position()) * 0.5f;
        // Places the object half a unit below the midpoint of the hands: attach points at heights
        // 1.2 and 1.4 give 1.3, so it sits at 0.8.
        obj->transform()->set_position(middle + engine::Vector3(0, -0.5f, 0));
    }
    if (!ik) return;
    ik->isActive = true;
    engine::Ref<HandIK> hands = ik;
    TweenEngine::StartTween(
        kHandFadeSeconds, 0, TweenEasing::SMOOTH,
        [hands](float t) {
            if (hands) hands->SetHandWeights(t);
        },
        [] {});
}

engine::GameObject* HoldObjectsComponent::ReleaseObject() {
    engine::GameObject* result = heldObject.get();
    if (result) {
        result->transform()->SetParent(nullptr, true);
        heldObject = nullptr;
    }
    engine::Ref<HandIK> hands = handIK;
    TweenEngine::StartTween(
        kHandFadeSeconds, 0, TweenEasing::SMOOTH,
        [hands](float t) {
            if (hands) hands->SetHandWeights(1 - t);
        },
        [hands] {
            // Switched off only when the tween finishes, so the IK is still active while its
            // weights fade.
            if (hands) hands->isActive = false;
        });
    return result;
}
