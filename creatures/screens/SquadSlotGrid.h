// The squad's slot screens inside the encyclopedia:
//   SquadSlotGrid   the grid of squad slots, rebuilt from the squad manager on every refresh
//   SquadSlotView   one slot: its creature, or its lock with the unlock button on the next slot
//   UIUnlockSlot    the popup that unlocks a slot by rewarded videos or by paying its cost
//   UISwapeCreature the popup that offers a creature swap for a rewarded video
// Scene components and UIPanel screens of the island scenes; main thread.
#pragma once

#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "foundation/ui/UIPanel.h"

class Animal;
class GroupedListBuilder;
class SlotData;

class SquadSlotView : public engine::MonoBehaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    void SetSlot(const SlotData* slot);
    void SetAnimal(Animal* animal);
    void OpenInfo();
    void OnSlotUnlocked(const SlotData* slot);

    engine::Ref<engine::Button> slotButton;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::GameObject> overlay;
    engine::Ref<engine::GameObject> lockedSlotOverlay;
    engine::Ref<engine::Animation> lockedSlotAnimator;
    engine::Ref<engine::Sprite> lockedSpr;
    engine::Ref<engine::Sprite> unlockedSpr;
    engine::Ref<engine::Image> lockSpr;
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::GameObject> deadOverlay;
    engine::Ref<engine::Slider> health;
    engine::Ref<engine::GameObject> genTag;
    engine::Ref<engine::Text> genText;
    engine::Ref<engine::Text> slotId;
    // Points into the squad manager's authored slots, which stay fixed for the scene.
    const SlotData* currentSlot = nullptr;
    engine::Ref<Animal> slotAnimal;
};

class SquadSlotGrid : public engine::MonoBehaviour {
public:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Refresh();

    engine::Ref<GroupedListBuilder> gridBuilder;
    engine::Ref<SquadSlotView> squadSlotTemplate;
    std::vector<engine::Ref<SquadSlotView>> slotViews;

private:
    bool started_ = false;
};

class UIUnlockSlot : public UIPanel {
public:
    void Awake() override;

    void Open(const SlotData* slot);
    void RefreshPurchase();
    void OnClickPurchaseButton();
    void OnClickRV();
    void OnRewardResult(bool success);
    // Both play the hide animation.
    void HideInstant() override;

    engine::Ref<engine::Text> purchaseText;
    engine::Ref<engine::Text> cantAffrodText;
    engine::Ref<engine::GameObject> cantAffordBtn;
    engine::Ref<engine::GameObject> canAffordBtn;
    const SlotData* currentSlot = nullptr;

    static inline engine::Ref<UIUnlockSlot> Instance;
    static inline engine::Event<const SlotData*> onSlotUnlocked;
};

class UISwapeCreature : public UIPanel {
public:
    void Awake() override;

    void SetCreature(Animal* animal);
    void WatchToSwap();
    void OnClickNoThanks() {}

    engine::Ref<engine::Text> creatureName;
    engine::Ref<engine::Image> creatureIMG;

    static inline engine::Ref<UISwapeCreature> Instance;
    static inline engine::Event<> onSwapAnimal;
};
