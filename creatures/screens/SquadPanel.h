// SquadPanel and UISquadItem: the heads-up row of the squad, one item per occupied slot of the
// local player's current formation, each with the creature's icon, level, health and experience
// bars, a level-up button when the experience is full, and a knocked-out state that offers a
// revive for a rewarded video. Scene components of the heads-up screen, items copied from a
// hidden template and rebuilt on every refresh; main thread.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

class AICharacter;
class Animal;
class Slot;

class UISquadItem : public engine::MonoBehaviour {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // No character: shown as knocked out.
    void Bind(AICharacter* character);
    void SetDead(bool dead);
    void RefreshHealth();
    void RefreshLevel();
    void RefreshXp();
    void LevelUp();
    void OnHelperDead(Animal* animal);
    void OnRevived();
    void OnClickRevive();
    void OnReviveResult(bool success);

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> healthSlider;
    engine::Ref<engine::Image> xpSlider;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Button> levelUpButton;
    engine::Ref<engine::GameObject> RVReviveOverlay;
    engine::Ref<engine::GameObject> deadOverlay;
    engine::Color aliveOverlayColor{1, 1, 1, 1};
    engine::Color deadOverlayColor{0.3f, 0.3f, 0.3f, 1};
    engine::Ref<AICharacter> currentCharacter;

private:
    Animal* BoundAnimal() const;
    void UnbindCharacter();

    engine::Ref<Animal> boundAnimal_;
};

class SquadPanel : public engine::MonoBehaviour {
public:
    void Awake() override;

    void Refresh();
    void AddItem(const Slot& slot);

    engine::Ref<UISquadItem> squadItem;
    std::vector<engine::Ref<UISquadItem>> items;

    static inline engine::Ref<SquadPanel> instance;
};
