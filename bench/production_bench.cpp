// Production cost of one frame: 50 resource producers making pooled pickups that drop onto the
// ground (one product each a frame, one product of each full producer collected back into the
// pools), 20 resource tiles counting up, and a backpack stack of 200 models drawn as meshes.
// Beside it, in the same run, a plain baseline does the same work on flat arrays (slot scans,
// a free list of products, one downward ray each, counters, 200 matrices and draws); the counters
// report the game frame and the baseline in milliseconds and their ratio. Goal: at most 0.5 ms a
// game frame.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "characters/character/CharacterBase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/AssetStore.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "production/backpack/BackpackStackDisplay.h"
#include "production/inventory/ResourceInventory.h"
#include "production/producers/ResourceProducer.h"
#include "production/resources/Resource.h"
#include "production/resources/ResourceValueFactors.h"
#include "production/tiles/ResourceTile.h"
#include "world/pickups/PickupFactory.h"

namespace {

// Length handed to every engine step, in seconds (about 0.0167). The 0.01 s wait in the baseline
// has to stay below it, or the baseline would no longer make a product each frame.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kProducers = 50;
constexpr int kTiles = 20;
constexpr int kResources = 4;
// Times kResources this gives the 200 units that the benchmark checks for. Raising either constant
// also needs more slots in the backpack display, which has 3 x 3 x 24 = 216.
constexpr int kUnitsPerResource = 50;  // 200 models on the backpack
// Only reported as a counter next to the measured times; nothing compares against it or fails when
// a frame takes longer.
constexpr float kGoalMs = 0.5f;

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Eight shared corners, with triangles listed for the faces at z = -0.5 and z = 0.5 only: 12
// indices, so 4 triangles per drawn model.
engine::Mesh* CubeMesh() {
    auto* mesh = engine::AssetStore::New<engine::Mesh>();
    mesh->set_vertices({{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                        {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}});
    mesh->set_triangles({0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7});
    return mesh;
}

// The island: resources, value factors, the pickup factory, the ground, producers, tiles and the
// player's backpack stack.
class ProductionScene {
public:
    // The order matters: the engine comes first, then the mesh and material that Model() reads,
    // then the references that producers, tiles and the backpack pick from by index.
    ProductionScene() {
        engine::EngineOptions options;
        options.persistentPrefs = false;
        options.logToStderr = false;
        engine::Engine::Initialize(options);
        // A fixed seed makes the random sequence start the same way in each run. The baseline
        // draws from the same generator during its own frames.
        engine::Random::InitState(11);
        engine::Engine::Step(kFrame);
        mesh = CubeMesh();
        material = engine::AssetStore::New<engine::Material>();

        engine::GameObject* registry = engine::GameObject::Create("Resources");
        // Kept inactive until the database list is filled and the value factors are added, so
        // whatever runs on activation finds all four resources.
        registry->SetActive(false);
        auto* database = registry->AddComponent<ResourceDatabase>();
        for (int i = 0; i < kResources; ++i) {
            auto* resource = engine::ScriptableObject::CreateInstance<Resource>();
            resource->type = "resource" + std::to_string(i);
            resource->set_name(resource->type);
            resource->tier = static_cast<float>(i);
            resource->baseValue = 1;
            resource->worldModel = Model(resource->type);
            resource->worldModels.emplace_back(resource->worldModel.get());
            database->list.emplace_back(resource);
            // Position i here is resource i. Producers and tiles choose with i % kResources, so
            // producer 5 makes resource1.
            references.emplace_back(resource->type);
        }
        registry->AddComponent<ResourceValueFactors>();
        registry->SetActive(true);

        engine::GameObject* pickupTemplate = engine::GameObject::Create("ResourcePickupTemplate");
        pickupTemplate->AddComponent<ResourcePickup>();
        pickupTemplate->SetActive(false);
        engine::GameObject::Create("PickupFactory")->AddComponent<PickupFactory>()->templatePickupResource =
            pickupTemplate;

        // The box is 1 high and centred at y = -0.5, which puts its top at y = 0, the height of
        // producers and tiles. It reaches 100 units each way from the origin, well past the
        // outermost producer at x = -40.
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->transform()->set_position({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->set_size({200, 1, 200});

        for (int i = 0; i < kProducers; ++i) producers.push_back(Producer(i));
        for (int i = 0; i < kTiles; ++i) Tile(i);

        engine::GameObject* back = engine::GameObject::Create("Backpack");
        back->transform()->set_position({0, 1, 0});
        back->SetActive(false);
        display = back->AddComponent<BackpackStackDisplay>();
        display->columns = 3;
        display->rows = 3;
        display->stacks = 24;  // 216 slots
        back->SetActive(true);
        backpack = std::make_shared<ResourceInventory>("BenchPlayer");
        // The inventory is bound while still empty and filled afterwards, 50 units of each
        // resource. The step that follows runs one frame with the full inventory before a caller
        // asks for ModelCount().
        display->Bind(backpack);
        for (const ResourceReference& resource : references) backpack->Add(resource, kUnitsPerResource);
        engine::Engine::Step(kFrame);
    }
    // Members are destroyed after this body, so the backpack inventory is released once the engine
    // has already shut down. The raw pointers held here must not be used from that point on.
    ~ProductionScene() { engine::Engine::Shutdown(); }

    // One game frame, then one product of each full producer collected back into the pools.
    void Frame() {
        engine::Engine::Step(kFrame);
        for (ResourceProducer* producer : producers) {
            // Only a full producer gives up a product, so there is a produced slot to ask for.
            // Taking one opens a slot for the next frame and keeps production going instead of
            // stalling at full.
            if (!producer->IsFull()) continue;
            engine::Ref<ResourcePickup> taken = producer->GetProduct(producer->GetFirstProducedSlot());
            // The producer lets go of the pickup before it is released for reuse. In the other
            // order it would still hold a pickup that had already gone back.
            producer->Harvest(taken);
            taken->Release();
        }
    }

    size_t ModelCount() const { return display->GetModels().size(); }

    // Public because the baseline draws with the same mesh and material, which keeps the two draw
    // loads alike.
    engine::Mesh* mesh = nullptr;
    engine::Material* material = nullptr;

private:
    engine::GameObject* Model(const std::string& name) {
        engine::GameObject* model = engine::GameObject::Create(name + "Model");
        model->AddComponent<engine::MeshFilter>()->set_sharedMesh(mesh);
        engine::Material* materials[] = {material};
        model->AddComponent<engine::MeshRenderer>()->set_sharedMaterials(materials);
        model->SetActive(false);
        return model;
    }
    ResourceProducer* Producer(int i) {
        engine::GameObject* object = engine::GameObject::Create("Producer");
        // Ten producers to a row, 8 units apart; i / 10 is an integer division that picks the row.
        // Producer 23 stands at x = 3 * 8 - 40 = -16, z = 2 * 8 = 16.
        object->transform()->set_position({static_cast<float>(i % 10) * 8 - 40, 0, static_cast<float>(i / 10) * 8});
        // Inactive while its fields are set, so activation at the end sees the finished
        // configuration. Tile() follows the same pattern.
        object->SetActive(false);
        auto* producer = object->AddComponent<ResourceProducer>();
        producer->type = "producer" + std::to_string(i);
        producer->resource = references[static_cast<size_t>(i % kResources)];
        producer->timeToMaxProduction = 0.05f;  // a product every frame
        producer->timeToProductionAfterHarvest = 0;
        producer->spawnInfo.spawnCircle.radius = 2;
        object->SetActive(true);
        return producer;
    }
    void Tile(int i) {
        engine::GameObject* object = engine::GameObject::Create("Tile");
        // One row from x = -40 to x = 36, at z = -20 and so clear of the producers, whose rows
        // begin at z = 0.
        object->transform()->set_position({static_cast<float>(i) * 4 - 40, 0, -20});
        object->SetActive(false);
        auto* tile = object->AddComponent<ResourceTile>();
        tile->resourceType = references[static_cast<size_t>(i % kResources)];
        tile->maxProduction = 1'000'000;  // never full while measured: a unit every frame
        tile->timeToMaxProduction = 1'000;
        object->SetActive(true);
    }

    std::vector<ResourceReference> references;
    std::vector<ResourceProducer*> producers;
    BackpackStackDisplay* display = nullptr;
    std::shared_ptr<ResourceInventory> backpack;
};

// The same work on flat arrays: slots scanned for a free and a filled entry, products taken from
// and given back to a free list, one downward ray per product, tile counters, and 200 matrices
// built and drawn.
class PlainProduction {
public:
    PlainProduction(engine::Mesh* drawnMesh, engine::Material* drawnMaterial)
        : mesh(drawnMesh), material(drawnMaterial) {
        // Six products per producer, 300 in all, while the slots can hold at most 5 * 50 = 250.
        // The free list therefore never runs empty, and Frame() can pop from it without a check.
        for (int i = 0; i < kProducers * 6; ++i) freeProducts.push_back(i);
        products.resize(static_cast<size_t>(kProducers * 6));
        // Fills layers of 3 x 3 from the bottom up, using integer division. Unit 100 gets column
        // 100 % 3 = 1, layer 100 / 9 = 11 and row (100 / 3) % 3 = 0, so x = 0.2, y = 2.2, z = 0.
        for (int i = 0; i < kResources * kUnitsPerResource; ++i)
            positions.push_back({static_cast<float>(i % 3) * 0.2f, static_cast<float>(i / 9) * 0.2f,
                                 static_cast<float>((i / 3) % 3) * -0.2f});
    }

    void Frame(float now) {
        for (int p = 0; p < kProducers; ++p) {
            std::array<int, 5>& slots = producerSlots[static_cast<size_t>(p)];
            int free = -1;
            // Scans from the top, so slots fill in the order 4, 3, 2, 1, 0. After that slot 0 is
            // the one emptied and refilled each frame, and the scan passes over the four filled
            // slots first.
            for (int s = 4; s >= 0; --s)
                if (slots[static_cast<size_t>(s)] < 0) {
                    free = s;
                    break;
                }
            if (free >= 0 && now - lastProduction[static_cast<size_t>(p)] > 0.01f) {
                lastProduction[static_cast<size_t>(p)] = now;
                // Last in, first out: the product returned most recently is the next one used.
                const int product = freeProducts.back();
                freeProducts.pop_back();
                // Starts 5 above the ground within 2 units of the origin on x and z; the ray
                // length of 10 is enough to reach the ground's top at y = 0.
                const engine::Vector3 from{engine::Random::Range(-2.0f, 2.0f), 5, engine::Random::Range(-2.0f, 2.0f)};
                engine::RaycastHit hit;
                engine::Physics::Raycast(from, engine::Vector3::down, hit, 10, 1);
                products[static_cast<size_t>(product)] = hit.point;
                slots[static_cast<size_t>(free)] = product;
            }
            // Checked after production, so a product that fills the last slot is given back in the
            // same frame. A producer thus ends each frame with at least one free slot.
            bool full = true;
            for (int s : slots) full = full && s >= 0;
            if (full) {
                freeProducts.push_back(slots[0]);
                slots[0] = -1;
            }
        }
        for (int& units : tileUnits) ++units;
        const engine::Quaternion turn = engine::Quaternion::identity;
        const engine::Vector3 scale{0.4f, 0.4f, 0.4f};
        const engine::Vector3 origin{0, 1, 0};
        // Each matrix is rebuilt on every frame even though the positions never change, so
        // building the 200 matrices is part of the measured work.
        for (const engine::Vector3& local : positions)
            engine::Graphics::DrawMesh(mesh, engine::Matrix4x4::TRS(origin + local, turn, scale), material, 0);
    }

private:
    // Borrowed from the scene, which must outlive this object.
    engine::Mesh* mesh;
    engine::Material* material;
    // -1 marks an empty slot. Plain zero initialization would not do, since 0 is a valid product
    // index and all slots would look filled.
    std::array<std::array<int, 5>, kProducers> producerSlots = [] {
        std::array<std::array<int, 5>, kProducers> empty{};
        for (auto& slots : empty) slots.fill(-1);
        return empty;
    }();
    std::array<float, kProducers> lastProduction{};
    std::array<int, kTiles> tileUnits{};
    std::vector<int> freeProducts;
    // Landing point of each product, indexed by the numbers that the slots and the free list pass
    // around.
    std::vector<engine::Vector3> products;
    std::vector<engine::Vector3> positions;
};

// The benchmark library may call this several times with different iteration counts, so each call
// builds its own scene and shuts the engine down again. The baseline is declared second and so
// destroyed first, while the mesh it borrows still exists.
void BM_ProductionFrame(benchmark::State& state) {
    ProductionScene scene;
    PlainProduction plain(scene.mesh, scene.material);
    for (int i = 0; i < 30; ++i) scene.Frame();  // producers reach their steady state
    // With any other number of models the game frame would draw a different load from the
    // baseline's 200, and the ratio would mean nothing.
    if (scene.ModelCount() != static_cast<size_t>(kResources * kUnitsPerResource)) {
        state.SkipWithError("the backpack stack does not hold 200 models");
        return;
    }
    double gameMs = 0;
    double plainMs = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        scene.Frame();
        // One reading ends the game frame and starts the baseline, so the two spans meet without a
        // gap.
        const Clock::time_point between = Clock::now();
        // Runs after the scene has stepped, so the time passed in has moved on by a frame and the
        // baseline's production wait has elapsed.
        plain.Frame(engine::Time::time());
        const Clock::time_point end = Clock::now();
        gameMs += Millis(between - start);
        plainMs += Millis(end - between);
        // In seconds, as the library expects, and for the game frame alone; the baseline's time
        // shows up only in the counters.
        state.SetIterationTime(std::chrono::duration<double>(between - start).count());
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["game_ms"] = gameMs / frames;
    state.counters["plain_ms"] = plainMs / frames;
    state.counters["ratio"] = plainMs > 0 ? gameMs / plainMs : 0;
    state.counters["goal_ms"] = kGoalMs;
}
// Manual time makes the library use the value set in the loop; otherwise the baseline would count
// towards the reported time. That time prints in microseconds, while the counters stay in
// milliseconds.
BENCHMARK(BM_ProductionFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
