/*
 * Places room objects on floor planes and records the player's contact with building tiles.
 * BuildGrid planes add themselves to a static list when they wake. While a BuildableGrabber is
 * dragged, its coroutine casts a ray from the pointer each frame, asks the planes for the nearest
 * fitting cell and moves there. The size it asks for comes from the definition's model, and a
 * static flag limits dragging to one grabber at a time. BuildTile stands apart from the grid and
 * keeps contact flags and a start time.
 */
#include "production/building/BuildableObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/character/CharacterBase.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/diag/Debug.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"

ENGINE_REGISTER(BuildableSettings, "BuildableSettings", engine::ScriptableObject) {
    type.Field("gridSize", &BuildableSettings::gridSize).Field("buildableLayers", &BuildableSettings::buildableLayers);
}
ENGINE_REGISTER(BuildableObject, "BuildableObject", Vanto::Core::BaseScriptableType) {
    type.Field("model", &BuildableObject::model)
        .Field("icon", &BuildableObject::icon)
        .Field("category", &BuildableObject::category);
}
ENGINE_REGISTER(BuildableDatabase, "BuildableDatabase", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<BuildableDatabase>(type);
}
ENGINE_REGISTER(BuildableSlotView, "BuildableSlotView", engine::MonoBehaviour) {
    type.Field("icon", &BuildableSlotView::icon);
}
ENGINE_REGISTER(BuildGrid, "BuildGrid", engine::MonoBehaviour) { type.Field("mesh", &BuildGrid::mesh); }
ENGINE_REGISTER(BuildableGrabber, "BuildableGrabber", engine::MonoBehaviour) {}
ENGINE_REGISTER(BuildTile, "BuildTile", engine::MonoBehaviour) {}

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kRayLength = 100;

// The integer nearest to v, a half going to the even neighbour.
int Nearest(float v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

// ---- Settings and definitions --------------------------------------------------------------------------

int BuildableSettings::GridSize() {
    const BuildableSettings* settings = instance();
    // Callers divide by this value, so zero and negative settings fall back to 1.
    return settings && settings->gridSize > 0 ? settings->gridSize : 1;
}

engine::Vector3 BuildableObject::GetGridSize() const {
    // Each axis keeps its own maximum, so x may come from one renderer and z from another. Without
    // a model or renderers the size stays zero on all axes. At grid size 1, a largest extent of
    // 1.2 gives 2.
    engine::Vector3 largest{0, 0, 0};
    if (model)
        for (const engine::Renderer* renderer : model->GetComponentsInChildren<engine::Renderer>(true)) {
            const engine::Vector3 size = renderer->bounds().size();
            largest = {std::max(largest.x, size.x), std::max(largest.y, size.y), std::max(largest.z, size.z)};
        }
    const float grid = static_cast<float>(BuildableSettings::GridSize());
    return {std::ceil(largest.x / grid), std::ceil(largest.y / grid), std::ceil(largest.z / grid)};
}

std::vector<BuildableObject*> BuildableDatabase::FindByCategory(BuildableCategory category) {
    std::vector<BuildableObject*> found;
    // Without a database the result is empty, and null entries in the list are skipped. The
    // pointers stay owned by the database's list.
    if (auto* database = instance())
        for (const auto& entry : database->list)
            if (entry && entry->category == category) found.push_back(entry.get());
    return found;
}

void BuildableSlotView::SetBuildable(BuildableObject* definition) {
    // A null definition is recorded under the id NONE.
    currentObject = BuildableObjectReference(definition ? definition->type : "NONE");
    if (icon && definition) icon->set_sprite(definition->icon.get());
}

// ---- Planes --------------------------------------------------------------------------------------------

void BuildGrid::Awake() { buildablePlanes.emplace_back(this); }

// Scales up, rounds and scales back: at grid size 2, 1.3 becomes 2.6, then 3, then 1.5. A tie goes
// to the even number, so 1.25 becomes 2.5, then 2, then 1.
engine::Vector3 BuildGrid::SnapToGrid(engine::Vector3 point) {
    const float grid = static_cast<float>(BuildableSettings::GridSize());
    return {Nearest(point.x * grid) / grid, Nearest(point.y * grid) / grid, Nearest(point.z * grid) / grid};
}

std::pair<engine::Vector3, engine::Vector3> BuildGrid::GetGridBounds() const {
    // A plane without a collider gets a zero area, where an object with a positive size finds no
    // room.
    if (!mesh) return {engine::Vector3{0, 0, 0}, engine::Vector3{0, 0, 0}};
    const int grid = BuildableSettings::GridSize();
    const engine::Bounds bounds = mesh->bounds();
    auto cell = [grid](float v) { return static_cast<float>(Nearest(v * static_cast<float>(grid)) / grid); };
    return {engine::Vector3{cell(bounds.min().x), 0, cell(bounds.min().z)},
            engine::Vector3{cell(bounds.max().x), 0, cell(bounds.max().z)}};
}

engine::Vector3 BuildGrid::NearestCell(engine::Vector3 point, engine::Vector3 size) const {
    const float halfX = size.x * 0.5f;
    const float halfZ = size.z * 0.5f;
    const auto [min, max] = GetGridBounds();
    engine::Vector3 best{0, 0, 0};
    float bestDistance = kInfinity;
    // The candidates are centres, so half the size is kept free towards the borders. At grid size
    // 1, a plane from -3 to 3 and a size of 2 give x from -2 to 2.
    for (int x = static_cast<int>(std::trunc(min.x + halfX)); static_cast<float>(x) <= max.x - halfX; ++x)
        for (int z = static_cast<int>(std::trunc(min.z + halfZ)); static_cast<float>(z) <= max.z - halfZ; ++z) {
            const float dx = point.x - static_cast<float>(x);
            const float dz = point.z - static_cast<float>(z);
            // The height term is the same for all cells of the plane, so it does not change which
            // one wins.
            const float distance = std::sqrt(point.y * point.y + dx * dx + dz * dz);
            // The strict comparison keeps the first of equally near cells, the one with the lower
            // x and then the lower z.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = {static_cast<float>(x), 0, static_cast<float>(z)};
            }
        }
    return best;
}

// Tests whether both loops of NearestCell would run at least once, so the truncation and limits
// here must match the ones there. With bounds -1 to 1 and a size of 3, the start is trunc(0.5) = 0
// and the limit is -0.5, so nothing fits. One axis without room is enough to reject the plane.
bool BuildGrid::Fits(engine::Vector3 size) const {
    const auto [min, max] = GetGridBounds();
    return std::trunc(min.x + size.x * 0.5f) <= max.x - size.x * 0.5f &&
           std::trunc(min.z + size.z * 0.5f) <= max.z - size.z * 0.5f;
}

engine::Vector3 BuildGrid::FindNearestBuildPoint(engine::Vector3 point, engine::Vector3 size) {
    // Destroyed planes are dropped before the loop, which dereferences each entry without a check
    // of its own.
    std::erase_if(buildablePlanes, [](const engine::Ref<BuildGrid>& plane) { return !plane; });
    const engine::Vector3 snapped = SnapToGrid(point);
    // Stays infinite when no plane has room; DragStep tests for that before it moves anything.
    engine::Vector3 best{kInfinity, kInfinity, kInfinity};
    float bestDistance = kInfinity;
    for (const engine::Ref<BuildGrid>& plane : buildablePlanes) {
        // A plane too small for the object offers no cell (its own search answers the origin).
        if (!plane->Fits(size)) continue;
        const engine::Vector3 candidate = plane->NearestCell(snapped, size);
        const float distance = engine::Vector3::Distance(candidate, snapped);
        // Between equally near planes the one that registered first wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

// ---- Grabber -------------------------------------------------------------------------------------------

void BuildableGrabber::Awake() { gridCollider = GetComponent<engine::BoxCollider>(); }

// The flag is static and outlives the component, so a grabber destroyed in the middle of a drag
// must release it or no other could start.
void BuildableGrabber::OnDestroy() { isObjectGrabbed = false; }

void BuildableGrabber::SetBuildable(const BuildableObjectReference& reference) {
    buildable = reference;
    // The old model goes before the id is resolved, so an unknown id leaves the grabber with no
    // model rather than the previous one.
    if (modelInstance) engine::Object::Destroy(modelInstance.get());
    modelInstance = {};
    BuildableObject* definition = buildable.Resolve();
    if (!definition) {
        engine::Debug::LogError("no buildable of id " + buildable.type);
        return;
    }
    if (definition->model) {
        engine::GameObject* shown = engine::Object::Instantiate(definition->model.get(), transform(), false);
        // The local pose is reset so that the model sits exactly on the grabber, whatever pose its
        // source object carries.
        shown->transform()->set_localPosition(engine::Vector3{0, 0, 0});
        shown->transform()->set_localRotation(engine::Quaternion::identity);
        shown->transform()->set_localScale(engine::Vector3::one);
        modelInstance = shown;
    }
    if (gridCollider) {
        const engine::Vector3 size = definition->GetGridSize();
        gridCollider->set_size(size);
        const engine::Vector3 centre = gridCollider->center();
        // Half the height as centre puts the bottom of the box at the grabber's origin: a height
        // of 2 gives a centre y of 1. The centre's x and z are kept.
        gridCollider->set_center({centre.x, size.y * 0.5f, centre.z});
    }
}

void BuildableGrabber::OnMouseDrag() {
    engine::Debug::Log("grabbed Obj");
    // The static flag also turns away further drag events of this same grabber, so a held pointer
    // does not start a second coroutine.
    if (!BuildableSettings::canEdit || isObjectGrabbed) return;
    isGrabbed = true;
    isObjectGrabbed = true;
    StartCoroutine(Drag());
}

engine::Routine BuildableGrabber::Drag() {
    while (isGrabbed) {
        // Waits before each step, so the first move comes at the end of the frame in which the
        // drag began.
        co_yield engine::WaitForEndOfFrame{};
        DragStep();
    }
}

void BuildableGrabber::DragStep() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Debug::LogError("no active mainCamera!");
    } else {
        const BuildableSettings* settings = BuildableSettings::instance();
        engine::RaycastHit hit;
        const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
        // Without a settings asset the ray may hit every layer. If it hits nothing within
        // kRayLength, the object keeps its last place.
        if (engine::Physics::Raycast(ray, hit, kRayLength, settings ? settings->buildableLayers : ~0)) {
            BuildableObject* definition = buildable.Resolve();
            const engine::Vector3 size = definition ? definition->GetGridSize() : engine::Vector3{1, 1, 1};
            const engine::Vector3 p = BuildGrid::FindNearestBuildPoint(hit.point, size);
            if (std::isfinite(p.x))
                transform()->set_position({p.x, gridCollider ? gridCollider->center().y : 0, p.z});
        }
    }
    // Checked outside the camera branch, so releasing the button ends the drag even when there is
    // no camera. Clearing isGrabbed stops the loop in Drag, and clearing the static flag lets the
    // next drag begin.
    if (!engine::Input::GetMouseButton(0)) {
        isGrabbed = false;
        isObjectGrabbed = false;
    }
}

// ---- Building tiles ------------------------------------------------------------------------------------

engine::GameObject* TileSides::Get(TileSide side) const {
    switch (side) {
        case TileSide::LEFT: return left.get();
        case TileSide::RIGHT: return right.get();
        case TileSide::TOP: return top.get();
        case TileSide::BOTTOM: return bottom.get();
        case TileSide::CENTER: return center.get();
    }
    // Reached for a value outside the enumeration; a side with no object assigned also answers
    // null.
    return nullptr;
}

void BuildTile::OnPlayerTouched(engine::Collider* own, engine::Collider* other) {
    // The player is looked for on the parents too, inactive ones included, so a collider on a
    // child object of the character counts.
    if (!own || !other || !other->gameObject()->GetComponentInParent<PlayerCharacterBase>(true)) return;
    const engine::GameObject* object = own->gameObject();
    const bool side = object == triggers.left.get() || object == triggers.right.get() ||
                      object == triggers.top.get() || object == triggers.bottom.get();
    const bool centre = object == triggers.center.get();
    if (!side && !centre) return;
    // The time is taken when contact begins, not when it moves between triggers: touching a side
    // at 10 s and the centre at 11 s leaves 10.
    if (!isPlayerTouchingSideTrigger && !isPlayerTouchingCenterTrigger) touchStartTime = engine::Time::time();
    // A touch sets one flag and clears the other. After moving from a side to the centre, a late
    // OnPlayerLeft for that side therefore leaves the centre flag set.
    isPlayerTouchingSideTrigger = side;
    isPlayerTouchingCenterTrigger = centre;
}

void BuildTile::OnPlayerLeft(TileSide side) {
    if (side == TileSide::CENTER)
        isPlayerTouchingCenterTrigger = false;
    else
        isPlayerTouchingSideTrigger = false;
}

namespace {
// A new run starts without the last run's planes and drag.
ENGINE_RUN_RESET([] {
    // These are static, so they would otherwise carry over from one run to the next.
    BuildGrid::buildablePlanes.clear();
    BuildableGrabber::isObjectGrabbed = false;
    BuildableSettings::canEdit = false;
});
}  // namespace
