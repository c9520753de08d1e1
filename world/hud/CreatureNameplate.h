// CreatureNameplate: the plate that floats over a wild or squad creature with its health bar, its
// level and, for rare creatures, a crown. A squad creature's plate hides at full health and shows
// when hurt; a plate set to follow the player's distance shows when the player comes near a wild
// creature and hides when he goes away, unless the creature is hurt. A plate hidden at death comes
// back when the creature is revived. The creature is found two levels above the plate. A scene
// component; main thread.
#pragma once

#include "characters/combat/HealthBar.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class AICharacter;
class Animal;
class WildCreatureCharacter;

class CreatureNameplate : public HealthBar {
public:
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Subscribe() override;
    void SetFill(float fraction) override;

    void Show();
    // Only at full health.
    void Hide();

    engine::Ref<engine::Animator> anim;
    bool showWhenPlayerNear = false;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::GameObject> crown;
    engine::Ref<WildCreatureCharacter> wildCreature;
    engine::Ref<AICharacter> followerCreature;

private:
    int ShownLevel() const;
    void RefreshLevelText();
    void PlaceOverWildCreature();

    engine::Ref<Animal> levelSource_;
    engine::SubscriptionId levelSubscription_ = 0;
    engine::SubscriptionId reappearSubscription_ = 0;
    engine::Ref<HealthComponent> reappearHealth_;
};
