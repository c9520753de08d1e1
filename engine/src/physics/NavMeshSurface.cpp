// A scene's authored walkable area: loaded into the process-wide area when the surface is
// enabled, cleared when the surface that loaded it ends (and nothing has replaced it since).
#include "engine/core/TypeRegistry.h"
#include "engine/physics/NavMesh.h"
#include "physics/NavMeshInternal.h"

namespace engine {

ENGINE_REGISTER(NavMeshSurface, "Engine.NavMeshSurface", MonoBehaviour) {
    type.Field("walkableArea", &NavMeshSurface::walkableArea);
}

void NavMeshSurface::OnEnable() {
    loaded_ = NavMesh::LoadWalkableArea(walkableArea) ? nav::AreaVersion() : 0;
}

void NavMeshSurface::OnDestroy() {
    if (loaded_ != 0 && loaded_ == nav::AreaVersion()) NavMesh::ClearWalkableArea();
    loaded_ = 0;
}

}  // namespace engine
