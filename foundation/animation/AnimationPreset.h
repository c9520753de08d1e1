// AnimationPreset: authored short animations (an attack swing, a harvesting motion) named by a
// type text instead of the animator's state names: per type, the state to play, the clip's length
// and the props shown in the character's hand while it plays. A settings asset; each character
// plays a private copy, so that the prop instances are its own. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Resources.h"
#include "foundation/util/RecordJson.h"

class AnimationPreset : public engine::ScriptableObject {
public:
    struct AnimationEquip {
        engine::HumanBodyBones bone = engine::HumanBodyBones::RightHand;
        engine::Ref<engine::GameObject> propTemplate;
        engine::Ref<engine::GameObject> item;  // the instance, made by AttachEquipItems
    };

    struct AnimationData {
        // Makes an inactive instance of every prop under its bone of the animator's rig.
        void AttachEquipItems(engine::Animator* animator);
        void ShowEquipItems() const;
        void HideEquipItems() const;

        std::string type;
        std::string sequenceName;
        float clipLength = 0;  // seconds at speed 1
        std::vector<AnimationEquip> equipItems;
        float speed = -1;  // authored; playback takes the caller's speed
    };

    // The first entry of that type (ordinal), or none.
    AnimationData* Find(std::string_view type);

    engine::Ref<engine::AnimatorController> animationController;  // the one it was authored for
    std::vector<AnimationData> animations;
};
FOUNDATION_RECORD_JSON(AnimationPreset::AnimationEquip)
FOUNDATION_RECORD_JSON(AnimationPreset::AnimationData)

// Authoring aids that name where the editor finds a preset's types; nothing in the game.
struct GenericAnimationPresetAttribute {
    std::string genericAnimation;
};
struct AnimationPresetAttribute {
    std::string presetPath;
};
