#include "foundation/rendering/InstancedMeshDrawing.h"

void InstancedMeshDrawing::DrawBatch(const MeshBatch&, const std::vector<InstanceData>&) {}
