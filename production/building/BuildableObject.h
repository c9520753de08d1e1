// The room-building grid: buildable definitions (model, icon, room category) with their registry
// and the slot view of the building panel; buildable floor planes that answer which grid cell
// near a point fits an object of a size; the grabber that drags a buildable's model across the
// planes while room editing is on; and building tiles that record when the player touches their
// sides or centre. Nothing of the grid is saved. Definitions are shared assets kept for the
// process; the rest are scene components; main thread.
#pragma once

#include <utility>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "foundation/definitions/TypeReferences.h"
#include "foundation/util/SafeInstancedAsset.h"

enum class BuildableCategory { BEDROOM = 0, LIVING_ROOM = 1, KITCHEN = 2, BATHROOM = 3 };

class BuildableSettings : public SafeInstancedAsset<BuildableSettings> {
public:
    // Room editing is on; one flag for the process, not part of the asset.
    static inline bool canEdit = false;
    // The grid subdivision of every grid computation: cells per world unit; positive.
    int gridSize = 1;
    int buildableLayers = ~0;  // layers the grabber's ray may hit

    // The settings asset's grid size, 1 without an asset or with a value below 1.
    static int GridSize();
};

class BuildableObject : public Vanto::Core::BaseScriptableType {
public:
    // Cells along x, y and z: the largest renderer bounds of the model per axis over the grid size,
    // rounded up.
    engine::Vector3 GetGridSize() const;

    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::Sprite> icon;
    BuildableCategory category = BuildableCategory::BEDROOM;
};

class BuildableObjectReference : public Vanto::Core::BaseScriptableTypeReference<BuildableObject> {
public:
    BuildableObjectReference() = default;
    explicit BuildableObjectReference(std::string id) : BaseScriptableTypeReference(std::move(id)) {}
};

class BuildableDatabase : public Vanto::Core::DefinitionRegistry<BuildableObject> {
public:
    // Every buildable of the category, in the database's order.
    static std::vector<BuildableObject*> FindByCategory(BuildableCategory category);
};

class BuildableSlotView : public engine::MonoBehaviour {
public:
    void SetBuildable(BuildableObject* buildable);

    engine::Ref<engine::Image> icon;
    BuildableObjectReference currentObject;  // the buildable the slot shows
};

// A buildable floor plane; its collider's bounds are the plane's area.
class BuildGrid : public engine::MonoBehaviour {
public:
    void Awake() override;

    static engine::Vector3 SnapToGrid(engine::Vector3 point);
    // Minimum and maximum corner of the plane in cells, both with y 0.
    std::pair<engine::Vector3, engine::Vector3> GetGridBounds() const;
    // The cell of this plane nearest to the point that fits the size; (0, 0, 0) when none fits.
    engine::Vector3 NearestCell(engine::Vector3 point, engine::Vector3 size) const;
    // The fitting cell nearest to the snapped point over every live plane; +infinity without one.
    static engine::Vector3 FindNearestBuildPoint(engine::Vector3 point, engine::Vector3 size);

    // Every plane that woke and still exists: planes of unloaded scenes read absent and are dropped.
    static inline std::vector<engine::Ref<BuildGrid>> buildablePlanes;
    engine::Ref<engine::Collider> mesh;

private:
    // Whether some cell of this plane fits the size.
    bool Fits(engine::Vector3 size) const;
};

class BuildableGrabber : public engine::MonoBehaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    // Shows the buildable's model and sizes the box collider to its cells.
    void SetBuildable(const BuildableObjectReference& reference);
    // The pointer drags over the grabber's collider (fed by the room-editing input).
    void OnMouseDrag();

    static inline bool isObjectGrabbed = false;
    bool isGrabbed = false;
    BuildableObjectReference buildable;
    engine::Ref<engine::BoxCollider> gridCollider;
    engine::Ref<engine::GameObject> modelInstance;

private:
    engine::Routine Drag();
    void DragStep();
};

enum class TileSide { LEFT = 0, RIGHT = 1, TOP = 2, BOTTOM = 3, CENTER = 4 };

struct TileSides {
    engine::Ref<engine::GameObject> left, right, top, bottom, center;

    engine::GameObject* Get(TileSide side) const;
};

class BuildTile : public engine::MonoBehaviour {
public:
    void OnPlayerTouched(engine::Collider* own, engine::Collider* other);
    void OnPlayerLeft(TileSide side);

    TileSides colliders;
    TileSides triggers;
    float touchStartTime = 0;
    bool isPlayerTouchingSideTrigger = false;
    bool isPlayerTouchingCenterTrigger = false;
};
