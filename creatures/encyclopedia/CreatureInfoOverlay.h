// CreatureInfoOverlay: the encyclopedia's detail view of one creature, where the player adds it to
// the squad or removes it, revives it for a rewarded video when it is knocked out, and levels it up
// for a rewarded video (twice per creature at most; the count is the secure int
// "<creature id>.RvUsed", default 0). A UIPanel screen of the island scenes; main thread.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/ui/UIPanel.h"

class Animal;

class CreatureInfoOverlay : public UIPanel {
public:
    static constexpr int kMaxVideoLevelUps = 2;

    void Awake() override;

    void Show() override;
    void Refresh(Animal* animal);
    void RefreshLevelUpOffer();
    void ToggleSquad();
    void OnClickReviveRV();
    void OnClickLvlUpRV();

    static int GetRvUsed(const Animal* animal);
    static void SetRvUsed(const Animal* animal, int used);
    // The first call of the process adds the creature; while no squad manager exists it logs and
    // tries again a second later.
    static void AddToSquadOnce(Animal* animal);

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> attackValue;
    engine::Ref<engine::Text> defenseValue;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Button> addSquadButton;
    engine::Ref<engine::Text> buttonText;
    engine::Ref<engine::GameObject> KOTxt;
    engine::Ref<engine::GameObject> noSlots;
    engine::Ref<engine::GameObject> RV;
    engine::Ref<engine::GameObject> lvlUpRV;
    engine::Ref<Animal> current;

    static inline engine::Ref<CreatureInfoOverlay> instance;
    static inline bool addedOnce = false;
};
