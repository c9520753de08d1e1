/*
 * Keeps a creature kind's progress in the save stores and derives health, level progress and
 * rewards from it. Getters read the store on each call and setters write straight through, so the
 * definition object caches no progress itself. Tame writes the flag, experience and level first
 * and then starts TameRoutine for the score reports and the tamed event. AddXpForKill and LevelUp
 * write, raise their event and then ask for a platform sync, in that order.
 */
#include "creatures/definitions/Animal.h"

#include <exception>

#include "engine/diag/Debug.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/StringUtil.h"
#include "foundation/save/SaveStore.h"
#include "foundation/save/SecurePrefs.h"
#include "foundation/save/ValueText.h"
#include "platform_client/save/PlatformSaveSync.h"
#include "platform_client/scores/ScoreReporter.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_features/trainer/TrainerStats.h"
#include "progression/balance/GlimmoraSettings.h"
#include "engine/core/Engine.h"

namespace {

// Gives 0 when the settings are not available, which the level methods below then treat as an
// empty range.
double XpRequired(int level) {
    const GlimmoraSettings* settings = GlimmoraSettings::instance();
    return settings ? settings->GetXpRequired(level) : 0.0;
}

// "ANIMAL_TAMED_" + the id, blanks as "_", letters upper-cased.
std::string TamedScoreName(const std::string& id) {
    // For example, "Snow Fox" becomes "ANIMAL_TAMED_SNOW_FOX".
    return "ANIMAL_TAMED_" + engine::StringUtil::ToUpperInvariant(engine::StringUtil::Replace(id, " ", "_"));
}

}  // namespace

// A default creature counts as tamed whatever is stored, so SetTamed(0) does not change the answer
// for it. For the others the stored value must be exactly 1.
bool Animal::IsTamed() const { return isDefault || SecurePrefs::GetInt(TamedKey(type), 0) == 1; }
void Animal::SetTamed(int tamed) { SecurePrefs::SetInt(TamedKey(type), tamed); }

int Animal::GetLevel() const { return SaveStore::Get<int>(SaveSection(type), "level", "0"); }
void Animal::SetLevel(int level) { SaveStore::Set(SaveSection(type), "level", level); }

float Animal::GetExperience() const { return SaveStore::Get<float>(SaveSection(type), "experience", "0"); }
void Animal::SetExperience(float experience) { SaveStore::Set(SaveSection(type), "experience", experience); }

float Animal::GetHealth() const {
    // The fallback is passed as text, so the maximum is formatted first. It depends on the stored
    // level, so an unsaved health follows level changes.
    return SaveStore::Get<float>(SaveSection(type), "health", ValueText::FormatFloat(GetMaxHealth()));
}
void Animal::SetHealth(float health) { SaveStore::Set(SaveSection(type), "health", health); }

int Animal::GetAmountDefeated() const { return SaveStore::Get<int>(SaveSection(type), "amountDefeated", "0"); }
void Animal::SetAmountDefeated(int amount) { SaveStore::Set(SaveSection(type), "amountDefeated", amount); }
void Animal::IncrementDefeated(int /*level*/) { SetAmountDefeated(GetAmountDefeated() + 1); }

float Animal::GetMaxHealth() const {
    const GlimmoraSettings* settings = GlimmoraSettings::instance();
    if (!settings) return 0;
    const int level = GetLevel();
    // At stored level 3 this is the settings' health for level 3 times 4, the level the player
    // sees.
    return static_cast<float>(settings->GetHealthForLevel(level)) * static_cast<float>(level + 1);
}

float Animal::GetXpForCurrentLevel() const {
    const int level = GetLevel();
    // Stored level 0 starts at 0 experience without asking the curve.
    return level == 0 ? 0.0f : static_cast<float>(XpRequired(level));
}

float Animal::GetXpForNextLevel() const { return static_cast<float>(XpRequired(GetLevel() + 1)); }

float Animal::GetLevelProgress() const {
    const float lower = GetXpForCurrentLevel();
    const float upper = GetXpForNextLevel();
    // Guards the division below. Equal totals also occur when the settings are missing, as both
    // are then 0.
    if (lower == upper) return 0;
    // With totals 100 and 300, an experience of 150 gives 50 / 200 = 0.25. Kills add experience
    // without levelling, so 350 gives 1.25 and is clamped to 1.
    const float progress = (GetExperience() - lower) / (upper - lower);
    if (progress < 0) return 0;
    return progress > 1 ? 1 : progress;
}

void Animal::AddXpForKill(int enemyLevel) {
    // With xpPerLevelOnKill at 2.5, an enemy of level 4 adds 10. Listeners receive the new total,
    // not the amount gained.
    const float experience = GetExperience() + xpPerLevelOnKill * static_cast<float>(enemyLevel);
    SetExperience(experience);
    onXpChanged.Raise(experience);
    KorrinSDK::PlatformSaveSync::updateGlimmora();
}

// Experience is neither checked nor spent here: it is a running total, and the caller decides when
// a level is due.
void Animal::LevelUp() {
    SetLevel(GetLevel() + 1);
    // Must follow SetLevel, because GetMaxHealth reads the stored level; the creature is refilled
    // to the new level's maximum.
    SetHealth(GetMaxHealth());
    onLevelledUp.Raise();
    KorrinSDK::PlatformSaveSync::updateGlimmora();
}

void Animal::Tame(int startLevel) {
    if (IsTamed()) {
        if (KorrinSDK::KorrinSettings::IsDebugMode())
            engine::Debug::LogError("Tried to tame " + type + ", but this type is already tamed");
        return;
    }
    SetTamed(1);
    // Start level 5 is stored as level 4 with the experience total of level 4. That equals the
    // lower bound in GetLevelProgress, so progress starts at 0. Health is not written here, so
    // GetHealth falls back to the maximum while none is saved.
    SetExperience(static_cast<float>(XpRequired(startLevel - 1)));
    SetLevel(startLevel - 1);
    // The guard above keeps a repeated call for a tamed kind from raising this count again.
    TrainerStats::SetTotalAnimalsTamed(TrainerStats::GetTotalAnimalsTamed() + 1);
    // The task is not awaited, so Tame does not wait for the reports to finish.
    TameRoutine(startLevel);
}

engine::Task<void> Animal::TameRoutine(int /*startLevel*/) {
    // Definitions live for the process; the id is kept in case the reports outlast the caller.
    const std::string id = type;
    // Nothing awaits this task, so standard exceptions are caught and logged here. The taming is
    // already stored by then; a throwing report skips the steps after it, including the tamed
    // event and the sync.
    try {
        co_await KorrinSDK::ScoreReporter::SendScore(TamedScoreName(id), 1, false);
        // The event after this report passes the creature found in the registry by id, and is not
        // raised if the id is not registered.
        co_await KorrinSDK::ScoreReporter::SendScore("CAPTURE_ANIMAL", 1, false);
        if (onEnemyTamed.HasSubscribers())
            if (Animal* registered = Vanto::Core::DefinitionRegistry<Animal>::FindById(id))
                onEnemyTamed.Raise(registered);
        KorrinSDK::PlatformSaveSync::updateGlimmora();
    } catch (const std::exception& error) {
        engine::Debug::LogError("Taming " + id + " stopped: " + error.what());
    }
}

const char* RarityName(Animal::Rarity rarity) {
    switch (rarity) {
        case Animal::Rarity::COMMON: return "COMMON";
        case Animal::Rarity::UNCOMMON: return "UNCOMMON";
        case Animal::Rarity::RARE: return "RARE";
        case Animal::Rarity::EPIC: return "EPIC";
        case Animal::Rarity::LEGENDARY: return "LEGENDARY";
        case Animal::Rarity::MYTHICAL: return "MYTHICAL";
    }
    // Reached by a value outside the enumerators, such as an integer cast to Rarity.
    return "COMMON";
}

ENGINE_REGISTER(TameSequence, "Glimmora.TameSequence", Vanto::Core::BaseScriptableType) {
    type.Field("sequence", &TameSequence::sequence).Field("difficulty", &TameSequence::difficulty);
}
ENGINE_REGISTER(TameSequenceDatabase, "Glimmora.TameSequenceDatabase", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<TameSequenceDatabase>(type);
}
ENGINE_REGISTER(AnimalType, "Glimmora.AnimalType", Vanto::Core::BaseScriptableType) {
    type.Field("uiBGImage", &AnimalType::uiBGImage).Field("uiButtonColor", &AnimalType::uiButtonColor);
}
ENGINE_REGISTER(AnimalTypeDatabase, "Glimmora.AnimalTypeDatabase", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<AnimalTypeDatabase>(type);
}
// Saved progress has no fields here because it lives in the save stores under the definition's id.
// The events are left out too, since they gather listeners at run time.
ENGINE_REGISTER(Animal, "Glimmora.Animal", Vanto::Core::BaseScriptableType) {
    type.Field("unlockRarity", &Animal::unlockRarity)
        .Field("useDynamicDuelDifficulty", &Animal::useDynamicDuelDifficulty)
        .Field("Icon", &Animal::Icon)
        .Field("model", &Animal::model)
        .Field("localHealthBarOffset", &Animal::localHealthBarOffset)
        .Field("isDefault", &Animal::isDefault)
        .Field("xpPerLevelOnKill", &Animal::xpPerLevelOnKill)
        .Field("originScene", &Animal::originScene)
        .Field("description", &Animal::description)
        .Field("animalType", &Animal::animalType)
        .Field("tameSequence", &Animal::tameSequence)
        .Field("rarity", &Animal::rarity)
        .Field("generation", &Animal::generation);
}

namespace {
// A new run starts with no one listening for tamed creatures.
ENGINE_RUN_RESET([] {
    Animal::onEnemyTamed.Clear();
});
}  // namespace
