// InstancedStack: a stack of identical models drawn as instances of one mesh (the models under an
// amount label). This build carries what its users set: the model count, mesh and materials.
// A component of its object; main thread.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

class InstancedStack : public engine::MonoBehaviour {
public:
    int count = 0;
    engine::Ref<engine::Mesh> objectMesh;
    std::vector<engine::Ref<engine::Material>> objectMaterials;
};
