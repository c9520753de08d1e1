/*
 * Shows an inventory as a grid of small models that are drawn directly each frame, without a game
 * object for each. Bind subscribes to the inventory, and each change makes Rebuild return the
 * records to the pool and deal out the slots again from the first; LateUpdate then draws what is
 * in the list. FlyOut lends records to an animation and gives them back to the pool when it has
 * finished. Awake has to come before Bind, because Rebuild does nothing until the pool exists.
 */
#include "production/backpack/BackpackStackDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/diag/Debug.h"
#include "engine/render/Renderer.h"
#include "engine/core/Transform.h"
#include "production/backpack/InventoryContentsAnimation.h"
#include "production/resources/ResourceValueFactors.h"

ENGINE_REGISTER(BackpackStackDisplay, "BackpackStackDisplay", engine::MonoBehaviour) {
    type.Field("stackMode", &BackpackStackDisplay::stackMode)
        .Field("columns", &BackpackStackDisplay::columns)
        .Field("rows", &BackpackStackDisplay::rows)
        .Field("stacks", &BackpackStackDisplay::stacks)
        .Field("spacing", &BackpackStackDisplay::spacing);
}

namespace {
// The largest side of a stacked model.
constexpr float kModelSize = 0.4f;
}

int BackpackStackDisplay::Capacity() const {
    // Negative settings count as 0, which gives a grid without slots. The product is taken in 64
    // bits so that a grid of 2000 x 2000 x 2000 is cut to kMaxModels instead of overflowing an int
    // first.
    const int64_t grid = static_cast<int64_t>(std::max(columns, 0)) * std::max(rows, 0) * std::max(stacks, 0);
    return static_cast<int>(std::min<int64_t>(grid, kMaxModels));
}

void BackpackStackDisplay::Awake() {
    if (static_cast<int64_t>(columns) * rows * stacks > kMaxModels)
        engine::Debug::LogError("The backpack grid is larger than " + std::to_string(kMaxModels) +
                                    " slots; it shows that many",
                                this);
    const int capacity = Capacity();
    models.reserve(static_cast<size_t>(capacity));
    modelPool = std::make_unique<RoundRobinPool<ModelPtr>>([] { return std::make_shared<StackedModel>(); }, capacity);
}

void BackpackStackDisplay::Start() { camera = engine::Camera::main(); }

void BackpackStackDisplay::OnDestroy() { Unbind(); }

void BackpackStackDisplay::Unbind() {
    if (inventory) inventory->onChanged.Unsubscribe(changedSubscription_);
    changedSubscription_ = 0;
}

void BackpackStackDisplay::Bind(std::shared_ptr<ResourceInventory> shown) {
    // Has to come before the new inventory is stored, since it unsubscribes from the one still
    // held.
    Unbind();
    inventory = std::move(shown);
    if (!inventory) return;
    // The inventory is shared and may outlive this display, so both callbacks hold a Ref and test
    // it before use.
    engine::Ref<BackpackStackDisplay> self(this);
    changedSubscription_ = inventory->onChanged.Subscribe(this, [self] {
        if (self) self->Rebuild();
    });
    inventory->flyOutHandler = [self](const std::vector<ResourceTransfer>& transfers, engine::Vector3 target,
                                      bool haptics, std::function<void()> onDone) {
        if (self) self->FlyOut(transfers, target, haptics, std::move(onDone));
    };
    Rebuild();
}

engine::Vector3 BackpackStackDisplay::GetSlotPosition(int slot) const {
    // A grid without slots has only its origin.
    if (columns <= 0 || rows <= 0 || stacks <= 0) return transform()->position();
    // Slots count from 1, the arithmetic from 0. With 3 stacks and 2 columns in the upwards mode,
    // slot 8 gives i = 7, up = 1, h = 2, side = 0 and back = 1: each column is filled to its
    // height, then the next column, then the next row behind.
    const int i = slot - 1;
    int up = 0;
    int side = 0;
    int back = 0;
    if (stackMode == StackMode::UPWARDS_SIDEWAYS_BACKWARDS) {
        up = i % stacks;
        const int h = i / stacks;
        side = h % columns;
        back = h / columns;
    } else {
        // Here a layer is filled before the next one starts. With 3 columns and 2 rows, slot 8
        // gives i = 7, side = 1, h = 2, back = 0 and up = 1. The last axis has no limit of its own
        // in either mode; Capacity keeps the slots inside the grid.
        side = i % columns;
        const int h = i / columns;
        back = h % rows;
        up = h / rows;
    }
    const engine::Transform* frame = transform();
    // Side 0 is centred, odd sides step right, even sides step left.
    const float sideSteps = static_cast<float>((side + 1) / 2) * (side % 2 == 1 ? 1.0f : -1.0f);
    return frame->position() + frame->up() * (static_cast<float>(up) * spacing) +
           frame->right() * (sideSteps * spacing) - frame->forward() * (static_cast<float>(back) * spacing);
}

void BackpackStackDisplay::FillModel(StackedModel& model, const ResourceReference& resource,
                                     const Resource* definition) const {
    // Records come back from the pool with their old contents, so each field is written here, and
    // the mesh and materials are cleared in case no cached model is found.
    model.resource = resource;
    model.mesh = nullptr;
    model.materials.clear();
    ResourceValueFactors* factors = ResourceValueFactors::instance.get();
    engine::GameObject* cached = factors && definition ? factors->GetCachedWorldModel(definition) : nullptr;
    if (cached) {
        if (auto* filter = cached->GetComponentInChildren<engine::MeshFilter>(true)) model.mesh = filter->sharedMesh();
        if (auto* renderer = cached->GetComponentInChildren<engine::MeshRenderer>(true))
            for (engine::Material* material : renderer->sharedMaterials()) model.materials.emplace_back(material);
    }
    // Uses nextSlot, which Rebuild moves on after each call. The position is stored in the
    // display's own space so that the stack follows when the display moves or turns.
    model.localPosition = transform()->InverseTransformPoint(GetSlotPosition(nextSlot));
    model.offset = definition ? definition->backpackModelOffset : engine::Vector3::zero;
    model.rotation = engine::Quaternion::Euler(definition ? definition->backpackModelRotation : engine::Vector3::zero);
    float fit = 1;
    if (model.mesh) {
        const engine::Vector3 size = model.mesh->bounds().size();
        const float largest = std::max({size.x, size.y, size.z});
        // Scales the longest side to kModelSize: a mesh 0.8 long gets 0.5, one 0.2 long gets 2. A
        // mesh without extent keeps 1 rather than dividing by zero. The resource's own scale is
        // applied on top.
        if (largest > 0) fit = kModelSize / largest;
    }
    model.scale = engine::Vector3::one * (fit * (definition ? definition->backpackModelScale : 1.0f));
    model.visible = true;
}

void BackpackStackDisplay::Rebuild() {
    if (!modelPool) return;
    nextSlot = 1;
    // The records in the list go back to the pool before new ones are taken from it. Those in
    // flight are no longer in the list, so they are left alone.
    for (const ModelPtr& model : models) modelPool->Release(model);
    models.clear();
    if (!inventory) return;
    const std::vector<ResourceInventoryItem>& items = inventory->GetItems();
    if (items.empty()) return;
    const int capacity = Capacity();
    const int total = inventory->GetTotal();
    // An even share of the total for each kind, which caps the limit below so that one large kind
    // does not crowd out the rest. The items are known not to be empty here, so the division is
    // defined.
    const int share = total / static_cast<int>(items.size());
    for (const ResourceInventoryItem& item : items) {
        int limit = item.amount;
        // When the grid is too small, each kind gets slots in proportion. With 20 slots and
        // amounts of 30 and 10, the share is 20 and the limits are 15 and 5. A total of 0 does not
        // get here, because the capacity is never below 0.
        if (capacity < total)
            limit = static_cast<int>(std::floor(static_cast<float>(item.amount) / static_cast<float>(total) *
                                                static_cast<float>(capacity)));
        limit = std::min(limit, share);
        // Needed because the loop below also runs at a limit of 0 and would show a model for a
        // kind that has run out.
        if (item.amount <= 0) continue;
        const Resource* definition = item.resource.GetResource();
        // The test is <=, so a kind gets up to one model more than its limit, though not more than
        // its amount, and a kind whose limit rounds down to 0 still shows one. In the example
        // above the first kind takes 16 slots and the second the 4 that are left; earlier items
        // are served first.
        for (int added = 0; static_cast<int>(models.size()) < capacity && added <= limit;) {
            ModelPtr model = modelPool->Get();
            FillModel(*model, item.resource, definition);
            models.push_back(std::move(model));
            ++nextSlot;
            if (++added >= item.amount) break;
        }
    }
}

void BackpackStackDisplay::LateUpdate() {
    if (models.empty()) return;
    engine::Transform* frame = transform();
    const engine::Quaternion turn = frame->rotation();
    const engine::Vector3 right = frame->right();
    const engine::Vector3 up = frame->up();
    const engine::Vector3 forward = frame->forward();
    for (const ModelPtr& model : models) {
        if (!model->visible) continue;
        // The slot position goes through the full transform, while the model offset is added along
        // the display's axes in world units, so scaling the display spreads the slots but does not
        // change the offset.
        const engine::Vector3 position = frame->TransformPoint(model->localPosition) + right * model->offset.x +
                                         up * model->offset.y + forward * model->offset.z;
        model->Draw(engine::Matrix4x4::TRS(position, turn * model->rotation, model->scale), camera.get());
    }
}

void BackpackStackDisplay::FlyOut(const std::vector<ResourceTransfer>& transfers, engine::Vector3 target,
                                  bool haptics, std::function<void()> onDone) {
    std::vector<ModelPtr> flown;
    for (const ModelPtr& model : models)
        if (std::any_of(transfers.begin(), transfers.end(),
                        [&](const ResourceTransfer& transfer) { return transfer.resource == model->resource; }))
            flown.push_back(model);
    // The caller is told even when the stack shows none of the transferred resources, so whatever
    // waits for the flight goes on.
    if (flown.empty()) {
        if (onDone) onDone();
        return;
    }
    // Orders the records from the highest layer down, in the display's own space, for the
    // animation; the stable sort keeps records of one layer in their stacking order.
    std::stable_sort(flown.begin(), flown.end(),
                     [](const ModelPtr& a, const ModelPtr& b) { return a->localPosition.y > b->localPosition.y; });
    // The flying records leave the stack (and its pool) until they land, so the rebuild that the
    // removal causes cannot hand them out again while they fly.
    std::erase_if(models, [&](const ModelPtr& model) { return std::find(flown.begin(), flown.end(), model) != flown.end(); });

    engine::GameObject* holder = engine::GameObject::Create("InventoryContentsAnimation");
    holder->transform()->SetParent(transform(), false);
    holder->transform()->set_localPosition(engine::Vector3::zero);
    // With position and rotation zeroed under the display, the holder's frame lines up with the
    // display's, the one in which the records' local positions are stored.
    holder->transform()->set_localRotation(engine::Quaternion::identity);
    auto* animation = holder->AddComponent<InventoryContentsAnimation>();
    engine::Ref<BackpackStackDisplay> self(this);
    // The callback keeps its own copy of the list, so the records live until the landing. They go
    // back to the pool if the display still exists; otherwise they are freed with the callback.
    // onDone is called in both cases.
    animation->Play(flown, target, haptics, [self, flown, onDone = std::move(onDone)] {
        if (self && self->modelPool)
            for (const ModelPtr& model : flown) self->modelPool->Release(model);
        if (onDone) onDone();
    });
}
