/*
 * Remembers an object's parent and local pose and brings it back there, at once or along a tweened
 * arc. Start takes the snapshot, while Awake and OnDestroy keep the shared list that RestoreAll
 * walks. The list holds references only and is emptied for each run, so it does not carry entries
 * over.
 */
#include "foundation/util/TransformSnapshotRegistry.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/scheduling/TweenEngine.h"

using engine::Ref;
using engine::Transform;

ENGINE_REGISTER(TransformSnapshotRegistry, "TransformSnapshotRegistry", engine::MonoBehaviour) {}

TransformSnapshotRegistry::Snapshot TransformSnapshotRegistry::Snapshot::Of(Transform* transform) {
    return {transform->parent(), transform->localPosition(), transform->localRotation(), transform};
}

void TransformSnapshotRegistry::Snapshot::Restore() const {
    if (!transform) return;
    // The parent comes first: re-parenting with the world pose kept recalculates the local pose,
    // so values written earlier would be lost.
    transform->SetParent(parent.get(), true);
    transform->set_localPosition(localPosition);
    transform->set_localRotation(localRotation);
}

void TransformSnapshotRegistry::Snapshot::ReturnAnimated(std::function<void()> onDone, float duration,
                                                         float height) const {
    if (!transform) {
        // With the transform gone there is nothing to fly, but the callback still runs so that a
        // caller waiting for it can go on.
        if (onDone) onDone();
        return;
    }
    // Keeping the world pose lets the arc start where the object is seen now, without a jump.
    transform->SetParent(parent.get(), true);
    TweenEngine::MoveArcRotateLocal(duration, transform.get(), localPosition, localRotation, height,
                                    std::move(onDone), TweenEasing::SMOOTH);
}

void TransformSnapshotRegistry::Awake() {
    objects.push_back(this);
}

void TransformSnapshotRegistry::OnDestroy() {
    const Ref<TransformSnapshotRegistry> self = this;
    // Entries of objects that went without their destroy callback (an engine shutdown) go too.
    std::erase_if(objects,
                  [&](const Ref<TransformSnapshotRegistry>& entry) { return !entry || entry == self; });
}

void TransformSnapshotRegistry::RestoreAll() {
    // A copy: restoring re-parents, which may wake or end objects that change the list.
    const std::vector<Ref<TransformSnapshotRegistry>> current = objects;
    // Each entry is checked in its turn, since restoring an earlier one may have ended it.
    for (const Ref<TransformSnapshotRegistry>& entry : current)
        if (entry) entry->Restore();
}

namespace {
// The list of registries belongs to one run.
ENGINE_RUN_RESET([] { TransformSnapshotRegistry::objects.clear(); });
}  // namespace
