// SquadManager: the registry of every creature definition and the player's squad: the saved list
// of squad entries, the authored slots that hold them, one helper character spawned beside the
// player per squad creature, and the two static records that hand a duel over to the battle
// scene. A scene object with a static instance set when it wakes; main thread. Rebuilds run
// synchronously inside the caller.
//
// Saved form: the registry's JSON (SaveStore section = the object's name, field "data"), one key
// per definition plus "currentAnimalSquad", a JSON string holding the compact text of
// {"savedSquad": [{"slot": <int>, "animal": "<creature id>"}, ...]} in insertion order.
#pragma once

#include <string>
#include <vector>

#include "creatures/definitions/Animal.h"
#include "creatures/duel/FightData.h"
#include "creatures/squad/SlotData.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "foundation/definitions/DefinitionRegistry.h"

class AICharacter;
class Weapon;

class SquadManager : public Vanto::Core::DefinitionRegistry<Animal> {
public:
    using SlotUnlockType = SlotData::SlotUnlockType;

    struct AnimalSquad {
        int slot = 0;
        std::string animal;
    };
    struct AnimalSquadSaveData {
        std::vector<AnimalSquad> savedSquad;
    };

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Slot order (stable), resolved, without duplicates; an unknown id gives one empty element.
    std::vector<Animal*> GetSquadAnimals() const;
    bool Add(AnimalReference reference);
    bool AddAt(int slot, AnimalReference reference);
    void Remove(AnimalReference reference);
    bool Contains(const AnimalReference& reference) const;
    // Unlocked slots minus spawned helpers (knocked-out ones count).
    bool HasFreeSlot() const;
    int GetSlotCount() const { return static_cast<int>(animalSlotData.size()); }
    int GetSquadCount() const { return static_cast<int>(currentSquad.size()); }
    const SlotData* GetFirstLockedSlot() const;
    std::vector<AICharacter*> GetHelpers() const;
    void RebuildSquad();
    void HealAllCreatures();
    // The local player's animator back to movement, then every spawned helper revived.
    void ReviveHelpers();
    static std::vector<Animal*> GetAnimalsOfType(const AnimalTypeReference& type);

    void LoadFromJson(const engine::Json& node) override;
    engine::Json ToJson() override;

    engine::Ref<AICharacter> aiCharacterPrefab;
    std::vector<AnimalSquad> currentSquad;
    std::vector<engine::Ref<AICharacter>> spawnedHelpers;
    bool spawnSquad = true;
    engine::Ref<Weapon> fallbackWeapon;
    engine::Ref<Animal> enemyBattleAnimal;
    std::vector<SlotData> animalSlotData;
    engine::Ref<engine::ParticleSystem> attackParticles;

    static inline engine::Ref<SquadManager> instance;
    static inline engine::Event<> onSquadChanged;
    static inline EnemyFightData enemyFightData;
    static inline PlayerFightData playerFightData;

private:
    size_t UnlockedSlotCount() const;
    void SpawnHelper(Animal* animal, int counter);
    void RefreshSquadPanel();
};
