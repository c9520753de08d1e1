/*
 * Animates copies of rows travelling from one list to another. Play rebuilds the containers, each
 * holding a copy of an active start row, and enables their animators one after another. Each
 * ListTransferItem then reads its animator's progress every frame and places itself between its
 * two slots, so the animator sets the pace and the item the path. The source rows and the finish
 * slots themselves are not moved.
 */
#include "foundation/ui/ListTransferAnimator.h"

#include <string>

#include "engine/diag/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/scheduling/PausableScheduler.h"

ENGINE_REGISTER(ListTransferItem, "ListTransferItem", engine::MonoBehaviour) {
    type.Field("start", &ListTransferItem::start)
        .Field("finish", &ListTransferItem::finish)
        .Field("lerp", &ListTransferItem::lerp);
}
ENGINE_REGISTER(ListTransferContainer, "ListTransferContainer", engine::MonoBehaviour) {
    type.Field("itemParent", &ListTransferContainer::itemParent);
}
ENGINE_REGISTER(ListTransferAnimator, "ListTransferAnimator", engine::MonoBehaviour) {
    type.Field("containerPrefab", &ListTransferAnimator::containerPrefab)
        .Field("startListParent", &ListTransferAnimator::startListParent)
        .Field("finishListParent", &ListTransferAnimator::finishListParent);
}

// Without a running animator, lerp keeps its last value. normalizedTime can pass 1 when a state
// loops or has ended, hence the clamp: 0.25 is a quarter of the way, 1.3 stays at the finish. Both
// positions are read each frame, so the item follows lists that move.
void ListTransferItem::LateUpdate() {
    const engine::Animator* animator = GetComponent<engine::Animator>();
    if (animator && animator->isActiveAndEnabled() && animator->isInitialized())
        lerp = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    if (!start || !finish) return;
    transform()->set_position(
        engine::Vector3::Lerp(start->position(), finish->position(), engine::Mathf::Clamp01(lerp)));
}

// Looks the component up on first use and again if the cached one has been destroyed. The result
// is null when the container has none, which BuildContainers checks for.
ListTransferItem* ListTransferContainer::TransferItem() {
    if (!transferItem) transferItem = GetComponent<ListTransferItem>();
    return transferItem.get();
}

void ListTransferAnimator::Awake() {
    if (containerPrefab) containerPrefab->gameObject()->SetActive(false);
}

void ListTransferAnimator::BuildContainers() {
    // The old containers go before the references are checked, so a build that fails there leaves
    // the list empty and Play has nothing to start.
    for (const engine::Ref<engine::GameObject>& container : containers)
        if (container) engine::Object::Destroy(container.get());
    containers.clear();
    if (!startListParent || !finishListParent || !containerPrefab) {
        engine::Debug::LogError(name() + ": the list transfer needs both lists and a container template",
                                this);
        return;
    }
    // A copy of the slot list: the build adds children elsewhere, never under the start list.
    const std::vector<engine::Transform*> slots = startListParent->children();
    int taken = 0;
    for (engine::Transform* slot : slots) {
        // A hidden row uses up no finish slot: with rows A, hidden B and C, A goes to slot 0 and C
        // to slot 1. When the finish list runs out, the containers built so far stay and Play
        // still animates them.
        if (!slot->gameObject()->activeSelf()) continue;
        if (taken >= finishListParent->childCount()) {
            engine::Debug::LogError(name() + ": the finish list has no slot " + std::to_string(taken) +
                                        "; the transfer stops there",
                                    this);
            return;
        }
        engine::GameObject* copy = engine::Object::Instantiate(slot->gameObject(), transform(), false);
        const auto* sourceRect = dynamic_cast<const engine::RectTransform*>(slot);
        if (auto* copyRect = dynamic_cast<engine::RectTransform*>(copy->transform());
            sourceRect && copyRect) {
            // The copy hangs under this object and not under the list, so stretching anchors could
            // give it another size. It is given the source's measured size instead.
            const engine::Rect size = sourceRect->rect();
            copyRect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.width);
            copyRect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.height);
        }
        copy->set_name("Item");
        ListTransferContainer* container = WrapInContainer(copy);
        if (ListTransferItem* item = container->TransferItem()) {
            item->start = slot;
            item->finish = finishListParent->GetChild(taken);
        }
        containers.emplace_back(container->gameObject());
        ++taken;
    }
}

ListTransferContainer* ListTransferAnimator::WrapInContainer(engine::GameObject* rowCopy) {
    engine::GameObject* copy = engine::Object::Instantiate(containerPrefab->gameObject(), transform(), true);
    // Awake switched the template off, and a copy of it starts out inactive too.
    copy->SetActive(true);
    auto* container = copy->GetComponent<ListTransferContainer>();
    // The container takes the row's place first, then the row becomes its child without offset, so
    // moving the container carries the row along.
    copy->transform()->SetPositionAndRotation(rowCopy->transform()->position(),
                                              rowCopy->transform()->rotation());
    engine::Transform* parent = container->itemParent ? container->itemParent.get() : copy->transform();
    rowCopy->transform()->SetParent(parent, false);
    rowCopy->transform()->set_localPosition(engine::Vector3::zero);
    rowCopy->transform()->set_localRotation(engine::Quaternion::identity);
    return container;
}

void ListTransferAnimator::Play(float staggerSeconds) {
    BuildContainers();
    std::vector<engine::Ref<engine::Animator>> animators;
    for (const engine::Ref<engine::GameObject>& container : containers) {
        engine::Animator* animator = container ? container->GetComponent<engine::Animator>() : nullptr;
        // Every animator is switched off before the first one is scheduled, so an item whose turn
        // has not come gets no progress from it.
        if (animator) animator->set_enabled(false);
        animators.emplace_back(animator);
    }
    for (size_t i = 0; i < animators.size(); ++i) {
        const engine::Ref<engine::Animator> animator = animators[i];
        // With a stagger of 0.1 the starts fall at 0, 0.1 and 0.2 s; a container without an
        // animator keeps its place in the count. The callback holds a Ref, so if another Play has
        // destroyed the container in the meantime it does nothing.
        PausableScheduler::Schedule(static_cast<float>(i) * staggerSeconds, [animator] {
            if (animator) animator->set_enabled(true);
        });
    }
}
