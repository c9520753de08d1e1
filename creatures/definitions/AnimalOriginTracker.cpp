/*
 * Stores the island of a creature's first taming and reads those records back as lists. Awake
 * subscribes to the wild creature's tamed event, which passes creature and island to RecordOrigin.
 * The queries are static and join the creature registry with the stored names, so they need no
 * tracker instance.
 */
#include "creatures/definitions/AnimalOriginTracker.h"

#include "characters/wild/WildCreatureCharacter.h"
#include "creatures/definitions/Animal.h"
#include "engine/diag/Debug.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/settings/KorrinSettings.h"
#include "world/islands/IslandSceneManager.h"

void AnimalOriginTracker::Awake() {
    Instance = this;
    WildCreatureCharacter::OnEnemyTamed.Subscribe(this,
                                                  [](Animal* animal, IslandScene island) { RecordOrigin(animal, island); });
}

// The event belongs to another class and can outlive this object, so the subscription is removed
// here.
void AnimalOriginTracker::OnDestroy() { WildCreatureCharacter::OnEnemyTamed.UnsubscribeAll(this); }

void AnimalOriginTracker::RecordOrigin(const Animal* animal, IslandScene island) {
    if (!animal) return;
    const std::string key = Animal::OriginKey(animal->type);
    // The first record stands: a kind already stored with one island keeps it when it is tamed
    // again on another.
    if (!SecurePrefs::GetString(key, "").empty()) return;
    SecurePrefs::SetString(key, IslandSceneName(island));
}

std::optional<std::vector<AnimalOriginData>> AnimalOriginTracker::GetAllOrigins() {
    std::vector<Animal*> tamed;
    if (auto* registry = Vanto::Core::DefinitionRegistryBase<Animal>::instance())
        for (const engine::Ref<Animal>& entry : registry->list)
            if (Animal* animal = entry.get(); animal && animal->IsTamed()) tamed.push_back(animal);
    // No value means that no registered creature is tamed; an empty list means that some are, but
    // none has a readable origin.
    if (tamed.empty()) {
        if (KorrinSDK::KorrinSettings::IsDebugMode())
            engine::Debug::LogError("No animal data found when retrieving origins");
        return std::nullopt;
    }
    std::vector<AnimalOriginData> origins;
    for (Animal* animal : tamed) {
        const std::string key = Animal::OriginKey(animal->type);
        // A default creature counts as tamed without ever passing through RecordOrigin, so a
        // missing key is normal.
        if (!SecurePrefs::HasKey(key)) continue;
        // Only valid names are written; any other text is skipped.
        if (std::optional<IslandScene> scene = ParseIslandScene(SecurePrefs::GetString(key, "")))
            origins.push_back({animal, *scene});
    }
    return origins;
}

std::vector<AnimalOriginData> AnimalOriginTracker::GetAnimalsFromScene(IslandScene island) {
    std::vector<AnimalOriginData> found;
    // A missing result is folded into an empty list, so callers need no separate check.
    if (auto all = GetAllOrigins())
        for (const AnimalOriginData& origin : *all)
            if (origin.scene == island) found.push_back(origin);
    return found;
}

ENGINE_REGISTER(AnimalOriginTracker, "Glimmora.AnimalOriginTracker", engine::MonoBehaviour) {}
