/*
 * Adds two kinds of playback on top of the preset player: ordinary plays, which fall back to the
 * movement state when stopped, and actions, which keep their pose. The isPlayingAction mark tells
 * Stop which case applies, so each play method sets it before handing over to the base class.
 * Playback state such as isPlaying and CurrentAnimation is shared with that base. Hit events from
 * the clips arrive as a registered message and are passed on to the stored hit callbacks.
 */
#include "characters/animation/CharacterAnimator.h"

#include "characters/character/CharacterBase.h"
#include "characters/holder/CharacterItemHolder.h"
#include "engine/diag/Debug.h"

ENGINE_REGISTER(CharacterAnimator::ResourceAnimationMapper, "CharacterAnimator.ResourceAnimationMapper") {
    type.Field("type", &CharacterAnimator::ResourceAnimationMapper::type)
        .Field("animationName", &CharacterAnimator::ResourceAnimationMapper::animationName)
        .Field("itemToEquip", &CharacterAnimator::ResourceAnimationMapper::itemToEquip);
}

ENGINE_REGISTER(CharacterAnimator, "CharacterAnimator", AnimationPresetPlayer) {
    type.Field("movementSequenceName", &CharacterAnimator::movementSequenceName)
        .Field("setMaxSpeedDirty", &CharacterAnimator::setMaxSpeedDirty)
        .Field("resourceAnimations", &CharacterAnimator::resourceAnimations);
}

namespace {
const char* kSpeed = "Speed";
}

CharacterAnimator::CharacterAnimator() {
    // The clips call their action hit by this name.
    RegisterMessage("OnAnimationEventHit", [this] { OnAnimationEventHit(); });
}

void CharacterAnimator::Awake() {
    AnimationPresetPlayer::Awake();
    // Has to come before the loop below, which hands this animator to the preset entries for their
    // equip items.
    animator = gameObject()->GetComponent<engine::Animator>();
    if (preset)
        for (AnimationPreset::AnimationData& entry : preset->animations) entry.AttachEquipItems(animator.get());
}

void CharacterAnimator::Stop() {
    if (isPlayingAction) {
        // At the end of an action its pose and props stay, but the entry has ended: without this,
        // the held pose would count as playing for ever and movement could never come back.
        if (!finishHandle) isPlaying = false;
        return;
    }
    ClearCurrent();
    ReturnToMovement();
}

void CharacterAnimator::Play(const std::string& type, float speed, bool force, Action onFinishedCallback,
                             Action onHit) {
    // Drops the mark of an earlier action; otherwise Stop would hold the pose at the end of this
    // ordinary play.
    isPlayingAction = false;
    AnimationPresetPlayer::Play(type, speed, force, std::move(onFinishedCallback), std::move(onHit));
}

void CharacterAnimator::PlayDefault(const std::string& type, Action onFinishedCallback, Action onHit) {
    isPlayingAction = false;
    AnimationPresetPlayer::PlayDefault(type, std::move(onFinishedCallback), std::move(onHit));
}

void CharacterAnimator::Start() {
    ReturnToMovement();
    if (setMaxSpeedDirty) SetSpeed(0.95f);
}

void CharacterAnimator::EndAction() {
    // Must precede Stop, which would otherwise take its action branch and leave the pose in place.
    isPlayingAction = false;
    Stop();
}

void CharacterAnimator::ReturnToMovement() {
    isPlayingAction = false;
    // A preset that is still playing keeps the animator. Only the mark is dropped, so the next
    // Stop takes the ordinary branch and comes back here.
    if (isPlaying) return;
    if (CurrentAnimation) ClearCurrent();
    if (animator) animator->Play(movementSequenceName);
}

void CharacterAnimator::PlayAction(const std::string& type, float speed, bool force, Action onFinishedCallback,
                                   Action onHit) {
    isPlayingAction = true;
    // Calls the base version by name, because this class's own Play would clear the mark just set.
    AnimationPresetPlayer::Play(type, speed, force, std::move(onFinishedCallback), std::move(onHit));
}

void CharacterAnimator::PlayResourceAction(Type type) {
    const ResourceAnimationMapper* mapper = nullptr;
    for (const ResourceAnimationMapper& candidate : resourceAnimations)
        if (candidate.type == type) {
            // The first entry wins when several share a type.
            mapper = &candidate;
            break;
        }
    if (!mapper) {
        engine::Debug::LogWarning(name() + ": no resource animation is mapped to action " +
                                      std::to_string(static_cast<int>(type)),
                                  this);
        return;
    }
    // The tool is found by the item's name and shown by the local player's holder, whichever
    // character this animator belongs to. With no item, player or holder the action still plays.
    if (mapper->itemToEquip)
        if (PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get())
            if (player->characterItemHolder) player->characterItemHolder->ShowItem(mapper->itemToEquip->name());
    isPlayingAction = true;
    const std::string animationName = mapper->animationName;  // the list may change in a callback
    AnimationPresetPlayer::Play(animationName, 1, true, nullptr, nullptr);
}

void CharacterAnimator::SetSpeed(float value) {
    if (animator) animator->SetFloat(kSpeed, value);
}

void CharacterAnimator::SetDirection(float x, float y) {
    if (!animator) return;
    animator->SetFloat("x", x);
    animator->SetFloat("y", y);
}

void CharacterAnimator::OnAnimationEventHit() {
    // Both callbacks are optional, and one clip event runs whichever are set, in this order.
    if (onAnimationActionHit) onAnimationActionHit();
    if (onAnimationActionEventHit) onAnimationActionEventHit();
}
