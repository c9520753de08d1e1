// The encyclopedia: every creature of the game grouped by creature type, as cards that show the
// creature once it is tamed and a dark silhouette before, beside the squad slot grid.
//   EncyclopediaScreen  the screen; it cannot be closed while no squad helper stands, and revives
//                       the whole squad for a rewarded video or a share of the money
//   CreatureList        one CreatureTypeGrid per creature type, rebuilt whenever it is enabled
//   CreatureTypeGrid    the cards of one type, laid out in rows
//   CreatureCard        one creature
// UIPanel screens and scene components of the island scenes; main thread.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/ui/UIPanel.h"

class Animal;
class AnimalType;
class GroupedListBuilder;
class SquadSlotGrid;

class CreatureCard : public engine::MonoBehaviour {
public:
    void OnDestroy() override;

    void Refresh(Animal* animal);
    void OnInfoClicked();

    engine::Ref<engine::GameObject> onboardingMaskTarget;
    engine::Ref<engine::Text> animalName;
    engine::Ref<engine::Text> level;
    engine::Ref<engine::Text> attackStat;
    engine::Ref<engine::Text> defenseStat;
    engine::Ref<engine::GameObject> lockedOverlay;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> health;
    engine::Ref<engine::GameObject> deadOverlay;
    engine::Ref<engine::Button> infobutton;
    engine::Ref<Animal> Creature;

    // The first card refreshed since it was last empty or destroyed.
    static inline engine::Ref<CreatureCard> FirstCard;
    static inline engine::Event<Animal*> onInfoOpen;
};

class CreatureTypeGrid : public engine::MonoBehaviour {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Refresh(AnimalType* type);
    void OnRevived();

    engine::Ref<engine::Text> title;
    engine::Ref<CreatureCard> animalSlotTemplate;
    engine::Ref<GroupedListBuilder> gridBuilder;
    engine::Ref<engine::GameObject> fadeGraphic;
    std::vector<engine::Ref<CreatureCard>> cards;
    engine::Ref<AnimalType> currentType;
};

class CreatureList : public engine::MonoBehaviour {
public:
    void Awake() override;
    void OnEnable() override;

    void Refresh();
    void AddGrid(AnimalType* type);

    engine::Ref<CreatureTypeGrid> listItemTemplate;
    std::vector<engine::Ref<CreatureTypeGrid>> grids;
};

class EncyclopediaScreen : public UIPanel {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    using UIPanel::Hide;
    using UIPanel::Show;
    void Show() override;
    void Hide() override;
    void HideInstant() override;
    void OnHideAnimationFinished() override;

    void UpdateCloseButton();
    void SetCloseEnabled(bool enabled);
    void OnClickReviveRV();
    void OnReviveResult(bool success);
    void ReviveAllHelpers();
    void OnClickPurchaseRevive();

    engine::Event<> onScreenOpen;
    engine::Ref<engine::Image> closeBtnImg;
    engine::Ref<engine::Button> closeButton;
    engine::Color activeColor{1, 1, 1, 1};
    engine::Color lockedColor{0.5f, 0.5f, 0.5f, 1};
    engine::Ref<SquadSlotGrid> list;

    static inline engine::Ref<EncyclopediaScreen> Instance;
};
