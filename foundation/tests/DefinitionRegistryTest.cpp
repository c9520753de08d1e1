/*
 * Exercises definition registries from lookup to save and restore, on a fixture whose critter list
 * holds two definitions with the id Sparkit. A registry saves one JSON object, keyed by definition
 * id, under its game object's name plus ".data", and loading writes values back into the
 * definitions already listed. The tests read or plant that saved text directly through SecurePrefs
 * or SaveStore. The registrations ahead of the tests describe the types' fields to the engine.
 */
#include <gtest/gtest.h>

#include <unordered_map>

#include "DefinitionsFixture.h"
#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/definitions/AdVariant.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "foundation/definitions/TypeReferences.h"
#include "foundation/save/SaveStore.h"
#include "foundation/save/SecurePrefs.h"

namespace {

using engine::GameObject;
using engine::Json;
using engine::testing::LogCapture;
using Vanto::Core::BaseScriptableType;

class Gem : public BaseScriptableType {
public:
    // A missing key falls back to the current value, so a partial save leaves shine as it was.
    void LoadFromJson(const Json& node) override { shine = node.value("shine", shine); }
    Json SaveToJson() override { return Json{{"shine", shine}}; }
    int shine = 0;
};
class GemRegistry : public Vanto::Core::DefinitionRegistry<Gem> {};

// title is a registered field but not part of SaveToJson, so copies carry it while saves hold only
// the level.
ENGINE_REGISTER(Critter, "Tests.Critter", BaseScriptableType) {
    type.Field("level", &Critter::level).Field("title", &Critter::title);
}
ENGINE_REGISTER(CritterRegistry, "Tests.CritterRegistry", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<CritterRegistry>(type);
}
ENGINE_REGISTER(Gem, "Tests.Gem", BaseScriptableType) {
    type.Field("shine", &Gem::shine);
}
ENGINE_REGISTER(GemRegistry, "Tests.GemRegistry", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<GemRegistry>(type);
}
ENGINE_REGISTER(Station, "Tests.Station", BaseBehaviourType) {}
ENGINE_REGISTER(StationRegistry, "Tests.StationRegistry", engine::MonoBehaviour) {
    Vanto::Core::RegisterBehaviourTypeRegistryFields<StationRegistry>(type);
}

TEST_F(DefinitionsTest, LookupsGiveTheFirstMatchOrNothing) {
    // The list is Sparkit, Mossle, Sparkit; the earlier of the two equal ids must win.
    EXPECT_EQ(CritterRegistry::FindById("Sparkit"), first);
    EXPECT_EQ(registry->Lookup("Mossle"), second);
    EXPECT_EQ(CritterRegistry::FindById("Nobody"), nullptr);
    EXPECT_EQ(CritterRegistry::FindById("sparkit"), nullptr);
}

TEST_F(DefinitionsTest, CopiesAreNewObjectsWithTheAuthoredFields) {
    Critter* made = CritterRegistry::InstantiateById("Sparkit");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, first);
    EXPECT_EQ(made->title, "first");
    EXPECT_EQ(made->level, 1);
    // InstantiateById runs Init on the copy; CloneById below leaves the flag false.
    EXPECT_TRUE(made->initialised);
    made->level = 9;
    EXPECT_EQ(first->level, 1) << "the listed definition is untouched";

    Critter* clone = registry->CloneById("Sparkit");
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, first);
    EXPECT_FALSE(clone->initialised);

    LogCapture log;
    EXPECT_EQ(CritterRegistry::InstantiateById("Nobody"), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Nobody"), 1u);
}

TEST_F(DefinitionsTest, LoadWithNothingSavedChangesNothingAndSaveWritesEveryListedDefinition) {
    registry->Load();
    EXPECT_EQ(first->level, 1);
    EXPECT_EQ(second->level, 0);
    // Both Sparkits write to the same key: first puts level 1, then duplicate overwrites it with
    // 5.
    duplicate->level = 5;
    registry->Save();
    // The later definition with a shared id wins the saved entry.
    EXPECT_EQ(SecurePrefs::GetString("CritterRegistry.data"),
              R"({"Sparkit":{"level":5},"Mossle":{"level":0}})");
}

TEST_F(DefinitionsTest, LoadRestoresListedDefinitionsAndSkipsUnknownIds) {
    // Ghost has no listed definition and Sparkit has no saved entry, so only Mossle changes, from
    // 0 to 3.
    SaveStore::Set("CritterRegistry", "data", Json::parse(R"({"Ghost":{"level":4},"Mossle":{"level":3}})"));
    registry->Load();
    EXPECT_EQ(second->level, 3);
    EXPECT_EQ(first->level, 1);
    // Saving builds the object from the list alone, which is why the Ghost entry disappears.
    registry->Save();
    EXPECT_EQ(SaveStore::Get<Json>("CritterRegistry", "data", "{}").count("Ghost"), 0u);

    SaveStore::Set("CritterRegistry", "data", Json::array({1}));
    registry->Load();
    EXPECT_EQ(second->level, 3) << "a saved value that is not an object restores nothing";
}

TEST_F(DefinitionsTest, SavedTextThatDoesNotParseIsLoggedAndRestoresNothing) {
    second->level = 2;
    // The text breaks off right after the level key, so it cannot parse.
    SecurePrefs::SetString("CritterRegistry.data", R"({"Mossle":{"level":)");
    LogCapture log;
    registry->Load();
    EXPECT_EQ(second->level, 2) << "the definitions keep their authored state";
    EXPECT_EQ(log.Count(engine::LogType::Error, "'CritterRegistry' is corrupt"), 1u);

    // The save key follows the game object's name, Stations, and not the class name.
    auto* stations = GameObject::Create("Stations")->AddComponent<StationRegistry>();
    SecurePrefs::SetString("Stations.data", "not json");
    stations->Load();
    EXPECT_EQ(log.Count(engine::LogType::Error, "'Stations' is corrupt"), 1u);

    // Nested past the depth limit: refused as the parse fails, never walked.
    SecurePrefs::SetString("CritterRegistry.data",
                           "{\"Mossle\":" + std::string(20000, '[') + std::string(20000, ']') + "}");
    // The capture has been running since before the first load, so the corrupt count goes from 1
    // to 2 here.
    registry->Load();
    EXPECT_EQ(second->level, 2);
    EXPECT_EQ(log.Count(engine::LogType::Error, "'CritterRegistry' is corrupt"), 2u);
    EXPECT_EQ(log.Count(engine::LogType::Error, "deeper than 256 levels"), 1u);
}

TEST_F(DefinitionsTest, RegistriesOfDifferentKindsKeepSeparateSavedObjects) {
    auto* gems = GameObject::Create("GemRegistry")->AddComponent<GemRegistry>();
    Gem* ruby = Definition<Gem>("ruby");
    ruby->shine = 2;
    gems->list = {ruby};
    first->level = 7;
    registry->Save();
    gems->Save();
    // Zeroing both after saving shows what a load brings back: gems->Load() restores ruby to 2 and
    // leaves first at 0.
    ruby->shine = 0;
    first->level = 0;
    gems->Load();
    EXPECT_EQ(ruby->shine, 2);
    EXPECT_EQ(first->level, 0);
    EXPECT_EQ(GemRegistry::FindById("ruby"), ruby);
    EXPECT_EQ(GemRegistry::FindById("Sparkit"), nullptr);
}

TEST_F(DefinitionsTest, WithoutARegistryLookupsLogAndFindNothing) {
    engine::Object::Destroy(registry->gameObject());
    // The step lets the destruction take effect, and the capture starts afterwards so that it
    // counts only the lookup's own error.
    Step();
    LogCapture log;
    EXPECT_EQ(CritterRegistry::FindById("Sparkit"), nullptr);
    EXPECT_EQ(log.ErrorCount(), 1u);
}

}  // namespace
