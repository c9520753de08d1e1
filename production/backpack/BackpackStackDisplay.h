// BackpackStackDisplay: what a character carries, shown as a neat stack of small models on its
// back: one per unit up to a grid of columns × rows × stacks slots, with a per-resource limit so
// several resources stay visible. Models are pooled records drawn as meshes late in each frame.
// When resources leave with a flight, their models are handed to an inventory contents animation.
// A scene component at the character's back; main thread.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "foundation/pools/RoundRobinPool.h"
#include "production/backpack/StackedModel.h"
#include "production/inventory/ResourceInventory.h"

class BackpackStackDisplay : public engine::MonoBehaviour {
public:
    enum class StackMode { UPWARDS_SIDEWAYS_BACKWARDS = 0, SIDEWAYS_BACKWARDS_UPWARDS = 1 };
    using ModelPtr = std::shared_ptr<StackedModel>;

    // Shows the inventory from now on: rebuilds on its changes and flies its deposits.
    virtual void Bind(std::shared_ptr<ResourceInventory> shown);
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    // Recreates the models from the inventory.
    virtual void Rebuild();
    // Every model of the transferred resources flies to the target, highest first; onDone at once
    // when there is none.
    virtual void FlyOut(const std::vector<ResourceTransfer>& transfers, engine::Vector3 target, bool haptics,
                        std::function<void()> onDone);
    void Start() override;
    // The world position of slot n (from 1).
    virtual engine::Vector3 GetSlotPosition(int slot) const;

    // columns × rows × stacks, held at kMaxModels so that an authored grid cannot exhaust memory.
    int Capacity() const;
    static constexpr int kMaxModels = 4096;
    const std::vector<ModelPtr>& GetModels() const { return models; }

    StackMode stackMode = StackMode::UPWARDS_SIDEWAYS_BACKWARDS;
    int columns = 3;
    int rows = 2;
    int stacks = 12;
    float spacing = 0.2f;
    std::shared_ptr<ResourceInventory> inventory;
    engine::Ref<engine::Camera> camera;

private:
    void Unbind();
    void FillModel(StackedModel& model, const ResourceReference& resource, const Resource* definition) const;

    std::unique_ptr<RoundRobinPool<ModelPtr>> modelPool;
    std::vector<ModelPtr> models;
    int nextSlot = 1;
    engine::SubscriptionId changedSubscription_ = 0;
};
