// PlacementFixture: an engine fixture with the instanced material and box mesh the placement
// tests draw with.
#pragma once

#include "EngineFixture.h"
#include "engine/render/AssetStore.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "foundation/meshes/FlatMeshGenerators.h"

class PlacementTest : public engine::testing::EngineFixture {
protected:
    static engine::Material* InstancedMaterial() {
        engine::Material* material = engine::AssetStore::New<engine::Material>();
        material->set_enableInstancing(true);
        return material;
    }
    static engine::Mesh* Box() {
        return BoxMeshGenerator::Generate(engine::Vector3::zero, engine::Vector3::one, {1, 1}).ToMesh(false);
    }
};
