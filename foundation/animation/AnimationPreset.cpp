/*
 * Registers the preset's records for the engine's type registry and manages the props that belong
 * to each entry. AttachEquipItems fills each equip's item with an instance, and ShowEquipItems and
 * HideEquipItems only switch those instances on and off, so they do nothing before attaching. Find
 * hands out a pointer into the preset's own list, through which the player reaches an entry and
 * its props.
 */
#include "foundation/animation/AnimationPreset.h"

#include "engine/diag/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(AnimationPreset::AnimationEquip, "AnimationPreset.AnimationEquip") {
    type.Field("bone", &AnimationPreset::AnimationEquip::bone)
        .Field("propTemplate", &AnimationPreset::AnimationEquip::propTemplate)
        .Field("item", &AnimationPreset::AnimationEquip::item);
}
ENGINE_REGISTER(AnimationPreset::AnimationData, "AnimationPreset.AnimationData") {
    type.Field("type", &AnimationPreset::AnimationData::type)
        .Field("sequenceName", &AnimationPreset::AnimationData::sequenceName)
        .Field("clipLength", &AnimationPreset::AnimationData::clipLength)
        .Field("equipItems", &AnimationPreset::AnimationData::equipItems)
        .Field("speed", &AnimationPreset::AnimationData::speed);
}
ENGINE_REGISTER(AnimationPreset, "AnimationPreset", engine::ScriptableObject) {
    type.Field("animationController", &AnimationPreset::animationController)
        .Field("animations", &AnimationPreset::animations);
}

// Call it once per preset copy: every call instantiates again, and item then refers only to the
// newest instance. An equip without a template keeps its item as it was, which the show and hide
// loops skip when it is empty.
void AnimationPreset::AnimationData::AttachEquipItems(engine::Animator* animator) {
    if (!animator) return;
    for (AnimationEquip& equip : equipItems) {
        if (!equip.propTemplate) continue;
        engine::Transform* bone = animator->GetBoneTransform(equip.bone);
        if (!bone) {
            engine::Debug::LogWarning("The rig of " + animator->name() + " has no bone " +
                                          engine::BoneName(equip.bone) + "; the prop is carried at its root",
                                      animator);
            bone = animator->transform();
        }
        engine::GameObject* instance = engine::Object::Instantiate(equip.propTemplate.get(), bone, false);
        // Keeps the prop out of sight between attaching and the first ShowEquipItems.
        instance->SetActive(false);
        equip.item = instance;
    }
}

void AnimationPreset::AnimationData::ShowEquipItems() const {
    for (const AnimationEquip& equip : equipItems)
        if (equip.item) equip.item->SetActive(true);
}

void AnimationPreset::AnimationData::HideEquipItems() const {
    for (const AnimationEquip& equip : equipItems)
        if (equip.item) equip.item->SetActive(false);
}

// The pointer goes into the animations vector, so it holds only while that vector is neither
// resized nor replaced.
AnimationPreset::AnimationData* AnimationPreset::Find(std::string_view type) {
    for (AnimationData& entry : animations)
        if (entry.type == type) return &entry;
    return nullptr;
}
