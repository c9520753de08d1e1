// AnimalOriginTracker: records on which island each creature kind was first tamed, once per kind
// for good, in the secure text "animalUnlockedOriginScene.<type>", and lists those origins. A scene
// object of the island scenes with a static instance set when it wakes; main thread.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "world/islands/IslandScene.h"

class Animal;

struct AnimalOriginData {
    Animal* a = nullptr;
    IslandScene scene = IslandScene::NONE;
};

class AnimalOriginTracker : public engine::MonoBehaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    static void RecordOrigin(const Animal* animal, IslandScene island);
    // Tamed registered creatures with a stored origin, in registry order; none (logged in debug
    // mode) when no creature is tamed.
    static std::optional<std::vector<AnimalOriginData>> GetAllOrigins();
    static std::vector<AnimalOriginData> GetAnimalsFromScene(IslandScene island);

    static inline engine::Ref<AnimalOriginTracker> Instance;
};
