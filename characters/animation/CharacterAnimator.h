// CharacterAnimator: drives a character's animator: the looping locomotion state, blended by the
// "Speed" parameter, and one-shot actions played through the animation presets. An ordinary
// preset play returns to locomotion by itself when it ends; an action (PlayAction,
// PlayResourceAction) holds its last pose until ReturnToMovement or EndAction. Presets end on the
// delayed-action scheduler (real time). A scene component on the character's model; main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "foundation/animation/AnimationPresetPlayer.h"

class CharacterAnimator : public AnimationPresetPlayer {
public:
    enum class Type {
        IDLE = 0,
        MOVING = 1,
        AXE_CHOP = 2,
        HARVEST_NET = 3,
        ATTACK_ENEMY = 4,
        REPAIR = 5,
        HARVEST_CROP = 6,
        DEPOSIT_RESOURCE = 7,
        COLLECT_RESOURCE = 8,
        SHOVEL_DIG = 9,
        TAKE_DAMAGE = 10,
        ATTACK_SPECIAL = 11,
    };

    struct ResourceAnimationMapper {
        Type type = Type::IDLE;
        std::string animationName;                      // an animation-preset type
        engine::Ref<engine::GameObject> itemToEquip;  // its name selects the hand-held tool
    };

    CharacterAnimator();

    void Awake() override;
    // Only returns to locomotion while no action holds the pose; an action that has ended keeps
    // its pose but no longer counts as playing.
    void Stop() override;
    void Play(const std::string& type, float speed, bool force, Action onFinished, Action onHit) override;
    void PlayDefault(const std::string& type, Action onFinished, Action onHit) override;
    void Start() override;
    virtual void EndAction();

    // Clears the action mark; plays the locomotion state only when no preset is playing.
    void ReturnToMovement();
    void PlayAction(const std::string& type, float speed, bool force, Action onFinished, Action onHit);
    // The mapped action of the type, with the local player's matching tool shown. A type without
    // a mapper is logged and plays nothing.
    void PlayResourceAction(Type type);
    void SetSpeed(float value);
    void SetDirection(float x, float y);
    // The clips' action-hit animation event.
    void OnAnimationEventHit();

    std::string movementSequenceName = "Movement";
    bool setMaxSpeedDirty = false;
    bool isPlayingAction = false;
    std::vector<ResourceAnimationMapper> resourceAnimations;
};
FOUNDATION_RECORD_JSON(CharacterAnimator::ResourceAnimationMapper)
