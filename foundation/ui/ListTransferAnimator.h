// List transfer: a one-shot effect that copies the visible rows of one list and lets the copies
// travel, one after another, to the slots of another list. Each copy sits in a container made
// from an authored template; the container's animator drives its travel, which the pausable
// scheduler starts one stagger after another on the game clock. The containers live under the
// animator's object until the next build. Scene components; main thread only.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

// The travel of one container: its place is the straight line from the start slot's world
// position to the finish slot's by `lerp` (clamped to 0..1). While the container's animator runs,
// `lerp` follows the progress (normalized time) of its current state on the first layer.
class ListTransferItem : public engine::MonoBehaviour {
public:
    void LateUpdate() override;

    engine::Ref<engine::Transform> start;
    engine::Ref<engine::Transform> finish;
    float lerp = 0;
};

class ListTransferContainer : public engine::MonoBehaviour {
public:
    // The ListTransferItem of the same object, looked up once.
    ListTransferItem* TransferItem();

    // Where the travelling row is placed.
    engine::Ref<engine::Transform> itemParent;

private:
    engine::Ref<ListTransferItem> transferItem;
};

class ListTransferAnimator : public engine::MonoBehaviour {
public:
    void Awake() override;
    // Replaces the last build: one container per active row of the start list, bound to the slot
    // of the same rank in the finish list. Stops (logged) when the finish list runs out of slots.
    void BuildContainers();
    // Places a container at the row copy and moves the copy into it.
    ListTransferContainer* WrapInContainer(engine::GameObject* rowCopy);
    // Builds, holds every container still, and sets container i off after i x stagger seconds.
    void Play(float staggerSeconds);

    engine::Ref<ListTransferContainer> containerPrefab;
    engine::Ref<engine::Transform> startListParent;
    engine::Ref<engine::Transform> finishListParent;
    std::vector<engine::Ref<engine::GameObject>> containers;
};
