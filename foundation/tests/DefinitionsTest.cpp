/*
 * Tests how references and registries turn a string id into a definition, and how registries save
 * and restore definition state. A critter reference searches its registry on each Resolve, while a
 * station reference holds on to the object it found until that object is destroyed. The fixture
 * sets up one critter registry, with two entries sharing the id Sparkit, and tests that need gems
 * or stations add their own registries. Saved state travels as a JSON object of id to state,
 * stored under the registry object's name plus ".data".
 */
#include <gtest/gtest.h>

#include <unordered_map>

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
using engine::ScriptableObject;
using engine::testing::EngineFixture;
using engine::testing::LogCapture;
using Vanto::Core::BaseBehaviourType;
using Vanto::Core::BaseBehaviourTypeReference;
using Vanto::Core::BaseScriptableType;
using Vanto::Core::BaseScriptableTypeReference;

// A definition kind with authored data and per-player state.
class Critter : public BaseScriptableType {
public:
    void Init() override { initialised = true; }
    // The second argument to value is the fallback, so a node without the key leaves the level
    // alone.
    void LoadFromJson(const Json& node) override { level = node.value("level", level); }
    // Only level is saved; title reaches copies through the registered fields below.
    Json SaveToJson() override { return Json{{"level", level}}; }

    int level = 0;
    std::string title;
    bool initialised = false;
};
class CritterRegistry : public Vanto::Core::DefinitionRegistry<Critter> {};
class CritterReference : public BaseScriptableTypeReference<Critter> {
public:
    using BaseScriptableTypeReference::BaseScriptableTypeReference;
};

class Gem : public BaseScriptableType {
public:
    void LoadFromJson(const Json& node) override { shine = node.value("shine", shine); }
    Json SaveToJson() override { return Json{{"shine", shine}}; }
    int shine = 0;
};
class GemRegistry : public Vanto::Core::DefinitionRegistry<Gem> {};

class Station : public BaseBehaviourType {};
class StationRegistry : public Vanto::Core::BehaviourTypeRegistry<Station> {};
class StationReference : public BaseBehaviourTypeReference<Station> {
public:
    using BaseBehaviourTypeReference::BaseBehaviourTypeReference;
};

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

template <class T>
T* Definition(const std::string& id) {
    T* made = ScriptableObject::CreateInstance<T>();
    made->type = id;
    made->set_name(id);
    return made;
}

class DefinitionsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The name becomes part of the save key, so renaming this object would break the tests
        // that use "CritterRegistry.data".
        registry = GameObject::Create("CritterRegistry")->AddComponent<CritterRegistry>();
        first = Definition<Critter>("Sparkit");
        first->level = 1;
        first->title = "first";
        second = Definition<Critter>("Mossle");
        duplicate = Definition<Critter>("Sparkit");
        duplicate->title = "duplicate";
        // Order matters: first stands ahead of duplicate, so it answers lookups, while duplicate
        // is saved after it.
        registry->list = {first, second, duplicate};
    }
    CritterRegistry* registry = nullptr;
    Critter* first = nullptr;
    Critter* second = nullptr;
    Critter* duplicate = nullptr;
};

// ---- References -------------------------------------------------------------------------

TEST_F(DefinitionsTest, ReferencesCompareAndHashByIdOnly) {
    CritterReference none;
    EXPECT_EQ(none.type, "NONE");
    // c differs from a only in case, enough to make it another id.
    CritterReference a("Sparkit"), b("Sparkit"), c("sparkit");
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == "Sparkit");
    EXPECT_TRUE("Sparkit" == a);
    EXPECT_FALSE(a == c) << "ordinal, case-sensitive";
    EXPECT_TRUE(a != "sparkit");
    EXPECT_TRUE(a.Equals(&a));
    EXPECT_TRUE(a.Equals(&b));
    // The cast gives the null its pointer type. Comparing with it must yield false.
    EXPECT_FALSE(a.Equals(static_cast<const BaseScriptableTypeReference<Critter>*>(nullptr)));

    // Hashing by id lets b, a separate object, find the entry stored under a.
    std::unordered_map<CritterReference, int, Vanto::Core::ReferenceHash> byReference;
    byReference[a] = 1;
    EXPECT_EQ(byReference.count(b), 1u);
    EXPECT_EQ(Vanto::Core::ReferenceHash{}(a), Vanto::Core::ReferenceHash{}(b));
}

TEST_F(DefinitionsTest, ResolveFindsTheFirstListedDefinitionAnew) {
    CritterReference reference("Sparkit");
    EXPECT_EQ(reference.Resolve(), first);
    // Changing the id redirects the next Resolve, so nothing from the earlier lookup is kept.
    reference.type = "Mossle";
    EXPECT_EQ(reference.Resolve(), second);
    // An empty id finds nothing, and after the call the field reads NONE, the same value a default
    // reference has.
    reference.type = "";
    EXPECT_EQ(reference.Resolve(), nullptr);
    EXPECT_EQ(reference.type, "NONE");
}

TEST_F(DefinitionsTest, ReferencesReadAndWriteAsTypeObjects) {
    AdVariantReference reference;
    // Reads the id through the registered type description, while the conversions below go through
    // Json itself.
    engine::TypeRegistry::FromJson(*engine::TypeRegistry::Find<AdVariantReference>(), &reference,
                                   Json{{"type", "RV_SpeedBoost"}});
    EXPECT_EQ(reference, AdVariantIds::RV_SpeedBoost);
    Json written = reference;
    EXPECT_EQ(written, Json({{"type", "RV_SpeedBoost"}}));
    // An object without the type key gives the default id instead of throwing.
    EXPECT_EQ(Json::object().get<AdVariantReference>().type, "NONE");
}

TEST_F(DefinitionsTest, SceneObjectReferenceKeepsWhatItResolvedFirst) {
    auto* stations = GameObject::Create("Stations")->AddComponent<StationRegistry>();
    auto* forge = GameObject::Create("Forge")->AddComponent<Station>();
    forge->type = "forge";
    auto* mill = GameObject::Create("Mill")->AddComponent<Station>();
    mill->type = "mill";
    stations->list = {forge, mill};
    StationReference reference("forge");
    EXPECT_EQ(reference.Resolve(), forge);
    // The new id has no effect while forge lives, because the first result is cached.
    reference.type = "mill";
    EXPECT_EQ(reference.Resolve(), forge);
    // Once forge is gone after the step, the lookup runs again and uses the current id, mill.
    engine::Object::Destroy(forge->gameObject());
    Step();
    EXPECT_EQ(reference.Resolve(), mill) << "a destroyed target is looked up again";
}

// ---- Registries -------------------------------------------------------------------------

TEST_F(DefinitionsTest, LookupsGiveTheFirstMatchOrNothing) {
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
    EXPECT_TRUE(made->initialised);
    made->level = 9;
    EXPECT_EQ(first->level, 1) << "the listed definition is untouched";

    Critter* clone = registry->CloneById("Sparkit");
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, first);
    // A clone copies the fields without Init being called, unlike InstantiateById above.
    EXPECT_FALSE(clone->initialised);

    LogCapture log;
    EXPECT_EQ(CritterRegistry::InstantiateById("Nobody"), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Nobody"), 1u);
}

TEST_F(DefinitionsTest, LoadWithNothingSavedChangesNothingAndSaveWritesEveryListedDefinition) {
    registry->Load();
    EXPECT_EQ(first->level, 1);
    EXPECT_EQ(second->level, 0);
    // first writes Sparkit with 1 and duplicate then replaces it with 5. The key keeps its first
    // place, ahead of Mossle.
    duplicate->level = 5;
    registry->Save();
    // The later definition with a shared id wins the saved entry.
    EXPECT_EQ(SecurePrefs::GetString("CritterRegistry.data"),
              R"({"Sparkit":{"level":5},"Mossle":{"level":0}})");
}

TEST_F(DefinitionsTest, LoadRestoresListedDefinitionsAndSkipsUnknownIds) {
    // Ghost matches no listed definition and is passed over without an effect on Mossle.
    SaveStore::Set("CritterRegistry", "data", Json::parse(R"({"Ghost":{"level":4},"Mossle":{"level":3}})"));
    registry->Load();
    EXPECT_EQ(second->level, 3);
    EXPECT_EQ(first->level, 1);
    // Save writes only listed ids, so the unknown entry does not survive a load and save.
    registry->Save();
    EXPECT_EQ(SaveStore::Get<Json>("CritterRegistry", "data", "{}").count("Ghost"), 0u);

    // Valid JSON of the wrong shape: an array has no ids to match, so Mossle keeps its 3.
    SaveStore::Set("CritterRegistry", "data", Json::array({1}));
    registry->Load();
    EXPECT_EQ(second->level, 3) << "a saved value that is not an object restores nothing";
}

TEST_F(DefinitionsTest, SavedTextThatDoesNotParseIsLoggedAndRestoresNothing) {
    second->level = 2;
    SecurePrefs::SetString("CritterRegistry.data", R"({"Mossle":{"level":)");
    LogCapture log;
    registry->Load();
    EXPECT_EQ(second->level, 2) << "the definitions keep their authored state";
    EXPECT_EQ(log.Count(engine::LogType::Error, "'CritterRegistry' is corrupt"), 1u);

    // A behaviour registry logs the same failure, naming its own object.
    auto* stations = GameObject::Create("Stations")->AddComponent<StationRegistry>();
    SecurePrefs::SetString("Stations.data", "not json");
    stations->Load();
    EXPECT_EQ(log.Count(engine::LogType::Error, "'Stations' is corrupt"), 1u);
}

TEST_F(DefinitionsTest, RegistriesOfDifferentKindsKeepSeparateSavedObjects) {
    auto* gems = GameObject::Create("GemRegistry")->AddComponent<GemRegistry>();
    Gem* ruby = Definition<Gem>("ruby");
    ruby->shine = 2;
    gems->list = {ruby};
    first->level = 7;
    registry->Save();
    gems->Save();
    // Both are zeroed after saving, so a 2 can only come from the gem load, and a 7 in first would
    // mean the two saves were mixed.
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
    // The object is gone by the end of this step; the capture opens afterwards to count one error
    // from the lookup.
    Step();
    LogCapture log;
    EXPECT_EQ(CritterRegistry::FindById("Sparkit"), nullptr);
    EXPECT_EQ(log.ErrorCount(), 1u);
}

}  // namespace
