// Animal: the authored definition of one creature kind, and at the same time the owner of that
// kind's saved progress (tamed flag, level, experience, health, defeated count), every piece keyed
// by the definition's id; the player owns at most one creature of each kind. AnimalType is the
// creature's type definition. Both are shared assets kept for the process, registered in their
// scene registries (the squad manager for Animal). Main thread; Tame goes on in later frames.
//
// Saved form of a kind <type>:
//   SaveStore "animal.<type>" . "level" (int, "0"), "experience" (float, "0"),
//             "health" (float, the current maximum), "amountDefeated" (int, "0")
//   SecurePrefs int "animal.<type>.isTamed" (1 = tamed), string "animalUnlockedOriginScene.<type>"
// The stored level starts at 0; the level shown and fought at is the stored level + 1.
#pragma once

#include <string>

#include "creatures/taming/TameSequence.h"
#include "engine/math/Color.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/async/Task.h"
#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "foundation/definitions/TypeReferences.h"
#include "world/islands/IslandScene.h"

class AnimalType;

class AnimalTypeReference : public Vanto::Core::BaseScriptableTypeReference<AnimalType> {
public:
    AnimalTypeReference() = default;
    explicit AnimalTypeReference(std::string id) : BaseScriptableTypeReference(std::move(id)) {}
};
VANTO_REFERENCE_HASH(AnimalTypeReference);

class AnimalType : public Vanto::Core::BaseScriptableType {
public:
    engine::Ref<engine::Sprite> uiBGImage;
    engine::Color uiButtonColor{1, 1, 1, 1};
};

class AnimalTypeDatabase : public Vanto::Core::DefinitionRegistry<AnimalType> {};

class Animal : public Vanto::Core::BaseScriptableType {
public:
    enum class Rarity { COMMON = 0, UNCOMMON = 1, RARE = 2, EPIC = 3, LEGENDARY = 4, MYTHICAL = 5 };
    enum class UnlockRarity { STANDARD = 0, RARE = 1 };

    // ---- Saved progress ---------------------------------------------------------------------
    bool IsTamed() const;
    void SetTamed(int tamed);
    int GetLevel() const;
    void SetLevel(int level);
    float GetExperience() const;
    void SetExperience(float experience);
    // The current maximum when nothing is saved.
    float GetHealth() const;
    void SetHealth(float health);
    int GetAmountDefeated() const;
    void SetAmountDefeated(int amount);
    void IncrementDefeated(int level);

    // ---- Levels ------------------------------------------------------------------------------
    // The level-0 curve value at the stored level, times the stored level + 1.
    float GetMaxHealth() const;
    float GetXpForCurrentLevel() const;
    float GetXpForNextLevel() const;
    // 0..1 between the current and the next level's totals.
    float GetLevelProgress() const;
    // Adds experience only; levelling is the player's action (LevelUp).
    void AddXpForKill(int enemyLevel);
    void LevelUp();

    // Tames the kind at the shown start level: the flag, level and experience are stored at once,
    // the platform reports and the tamed event follow in later frames. A tamed kind only logs.
    void Tame(int startLevel);
    bool IsSameType(const Animal* other) const { return other && other->type == type; }

    static std::string SaveSection(const std::string& id) { return "animal." + id; }
    static std::string TamedKey(const std::string& id) { return "animal." + id + ".isTamed"; }
    static std::string OriginKey(const std::string& id) { return "animalUnlockedOriginScene." + id; }

    // ---- Authored ----------------------------------------------------------------------------
    UnlockRarity unlockRarity = UnlockRarity::STANDARD;
    bool useDynamicDuelDifficulty = false;
    engine::Event<float> onXpChanged;
    engine::Event<> onLevelledUp;
    static inline engine::Event<Animal*> onEnemyTamed;
    engine::Ref<engine::Sprite> Icon;
    engine::Ref<engine::GameObject> model;
    float localHealthBarOffset = 0;
    bool isDefault = false;
    float xpPerLevelOnKill = 0;
    IslandScene originScene = IslandScene::GrassLand;
    std::string description;
    AnimalTypeReference animalType;
    TameSequenceReference tameSequence;
    Rarity rarity = Rarity::COMMON;
    int generation = 1;

private:
    engine::Task<void> TameRoutine(int startLevel);
};

class AnimalReference : public Vanto::Core::BaseScriptableTypeReference<Animal> {
public:
    AnimalReference() = default;
    explicit AnimalReference(std::string id) : BaseScriptableTypeReference(std::move(id)) {}
};
VANTO_REFERENCE_HASH(AnimalReference);

// The names of the enumerators, as the screens print them.
const char* RarityName(Animal::Rarity rarity);
