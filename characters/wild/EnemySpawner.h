// EnemySpawner: a timed producer of hostile characters. Scene component; main thread.
#pragma once

#include <vector>

#include "characters/character/AICharacterBase.h"
#include "engine/core/Object.h"
#include "production/producers/TimedProducer.h"

// Produces copies of its hostile templates into its slots; a product's death frees its slot.
class EnemySpawner : public TimedProducer<engine::Ref<HostileAICharacter>> {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    engine::Ref<HostileAICharacter> Produce() override;

    // The enabled spawner nearest the point (the first of equals); none without one.
    static EnemySpawner* FindNearest(engine::Vector3 point);

    static inline std::vector<EnemySpawner*> objects;
    std::vector<engine::Ref<HostileAICharacter>> enemies;
};
