/*
 * Checks how SaveableEntity gathers components as modules and turns them into one stored record
 * and back. Two small types serve as subjects: a counter with a single number, and an entity that
 * registers its counter before the base class loads. An entity's type is the record's key, and
 * within the record each component's state lies under its save name. Loading happens on waking, so
 * a test stores a record first and then creates the crate that should read it.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "characters/combat/HealthComponent.h"
#include "characters/entity/SaveableEntity.h"
#include "engine/core/GameObject.h"
#include "foundation/save/SaveStore.h"

namespace {

using engine::GameObject;
using engine::Json;
using engine::testing::LogCapture;

// A component with a number of its own, saved under its object's name unless told otherwise.
class Counter : public CharacterComponent {
public:
    std::string GetSaveName() const override {
        return saveName.empty() ? CharacterComponent::GetSaveName() : saveName;
    }
    // Zero yields an empty object, which stands for having nothing to save and lets tests produce
    // an entity with no state.
    Json SaveToJson() override { return value == 0 ? Json::object() : Json{{"value", value}}; }
    // Throws when the key is missing or the value is not a number; the entity has to catch that,
    // as the corrupt record test expects.
    void LoadFromJson(const Json& node) override { value = node.at("value").get<int>(); }
    int value = 0;
    std::string saveName;
};

// An entity that registers its counters when it wakes, before loading.
class Crate : public SaveableEntity {
public:
    void Awake() override {
        first = GetModule<Counter>(first);
        SaveableEntity::Awake();
    }
    Counter* first = nullptr;
};

}  // namespace

ENGINE_REGISTER(Counter, "Tests.Counter", CharacterComponent) {}
ENGINE_REGISTER(Crate, "Tests.Crate", SaveableEntity) {}

namespace {

class SaveableEntityTest : public engine::testing::EngineFixture {
protected:
    // A crate woken with its id set, its counter on a child named "counter".
    Crate* MakeCrate(const std::string& id) {
        GameObject* object = GameObject::Create("Crate");
        // Inactive while the child, the counter and the id are put in place, since activation runs
        // Awake, which looks for the counter and loads by id.
        object->SetActive(false);
        GameObject* child = GameObject::Create("counter");
        child->transform()->SetParent(object->transform());
        child->AddComponent<Counter>();
        Crate* crate = object->AddComponent<Crate>();
        crate->type = id;
        object->SetActive(true);
        return crate;
    }
    static std::string Stored(const std::string& id) {
        return SaveStore::Get<std::string>(id, "saveData", "");
    }
};

TEST_F(SaveableEntityTest, RecordHoldsEachComponentUnderItsSaveNameInOrder) {
    Crate* crate = MakeCrate("crate");
    EXPECT_EQ(crate->first->gameObject()->name(), "counter") << "found on the active child";
    // Passing an existing component registers it as a second module. It sits on the crate's own
    // object and gets a save name of its own below.
    Counter* second = crate->GetModule<Counter>(crate->gameObject()->AddComponent<Counter>());
    second->saveName = "extra";
    crate->first->value = 3;
    second->value = 4;
    crate->Save();
    EXPECT_EQ(Stored("crate"), R"({"counter":{"value":3},"extra":{"value":4}})");
    ASSERT_EQ(crate->components().size(), 2u);

    Crate* again = MakeCrate("crate");
    EXPECT_EQ(again->first->value, 3) << "loaded when it woke";
}

TEST_F(SaveableEntityTest, EmptyStateWritesNothingAndKeepsTheEarlierRecord) {
    SaveStore::Set("crate", "saveData", std::string(R"({"counter":{"value":9},"gone":{"value":1}})"));
    Crate* crate = MakeCrate("crate");
    EXPECT_EQ(crate->first->value, 9);
    // The only counter is now at zero, so the entity has nothing to write and the stored 9 stays,
    // even though the live value differs.
    crate->first->value = 0;
    crate->Save();
    EXPECT_EQ(Stored("crate"), R"({"counter":{"value":9},"gone":{"value":1}})");
    // With state to write, the record is rebuilt from the current components instead of being
    // merged into the old one, so "gone" disappears.
    crate->first->value = 2;
    crate->Save();
    EXPECT_EQ(Stored("crate"), R"({"counter":{"value":2}})") << "unclaimed keys are dropped";
}

TEST_F(SaveableEntityTest, SharedSaveNamesLoadIntoTheFirstAndSaveTheLast) {
    Crate* crate = MakeCrate("crate");
    Counter* twin = crate->GetModule<Counter>(crate->gameObject()->AddComponent<Counter>());
    // Both counters now write to the same key in registration order, so the twin's 2 replaces the
    // first one's 1.
    twin->saveName = "counter";
    crate->first->value = 1;
    twin->value = 2;
    crate->Save();
    EXPECT_EQ(Stored("crate"), R"({"counter":{"value":2}})");
    // Both are zeroed so that a loaded value stands out: the stored 2 goes to the first counter,
    // and the twin stays at 0.
    crate->first->value = 0;
    twin->value = 0;
    crate->Load();
    EXPECT_EQ(crate->first->value, 2);
    EXPECT_EQ(twin->value, 0);
}

TEST_F(SaveableEntityTest, GetModuleTakesTheWiredComponentOrSkipsInactiveChildren) {
    GameObject* object = GameObject::Create("Entity");
    auto* entity = object->AddComponent<SaveableEntity>();
    GameObject* hidden = GameObject::Create("hidden");
    hidden->transform()->SetParent(object->transform());
    auto* inactive = hidden->AddComponent<Counter>();
    hidden->SetActive(false);
    // With nothing wired in, the search passes over the counter on the inactive child, and a new
    // one is created and registered with the entity as its owner.
    Counter* found = entity->GetModule<Counter>(nullptr);
    EXPECT_NE(found, inactive);
    EXPECT_EQ(found->gameObject(), object) << "a new one on the entity's own object";
    EXPECT_EQ(found->GetOwner(), entity);

    GameObject* elsewhere = GameObject::Create("elsewhere");
    auto* wired = elsewhere->AddComponent<Counter>();
    EXPECT_EQ(entity->GetModule<Counter>(wired), wired) << "taken without a search";
    // The two are the newly created counter and the wired one; the inactive child's was never
    // registered.
    EXPECT_EQ(entity->components().size(), 2u);
}

TEST_F(SaveableEntityTest, CorruptRecordsAreLoggedAndDefaultsKept) {
    // Cut off in the middle of the value, so parsing itself fails and the counter keeps its
    // default.
    SaveStore::Set("crate", "saveData", std::string("{\"counter\":{\"value\":"));
    LogCapture log;
    Crate* crate = MakeCrate("crate");
    EXPECT_EQ(crate->first->value, 0);
    EXPECT_EQ(log.Count(engine::LogType::Error, "'crate' is corrupt"), 1u);

    // Valid JSON but an array, so there are no component names to look up.
    SaveStore::Set("box", "saveData", std::string("[1,2]"));
    EXPECT_EQ(MakeCrate("box")->first->value, 0);
    SaveStore::Set("tin", "saveData", std::string(R"({"counter":{"value":"seven"}})"));
    EXPECT_EQ(MakeCrate("tin")->first->value, 0) << "a component's bad state is skipped";
    // One error for each of the three bad records: unparsable text, the wrong outer type, and a
    // value of the wrong type.
    EXPECT_EQ(log.ErrorCount(), 3u);
}

TEST_F(SaveableEntityTest, DamageableEntityIsDeadOnlyAtZeroHealth) {
    auto* entity = GameObject::Create("Beast")->AddComponent<DamageableEntity>();
    ASSERT_TRUE(entity->Health);
    EXPECT_EQ(entity->baseHealth, 100);
    // A fraction of a point still counts as alive; the check does not round down.
    entity->Health->health = 0.5f;
    EXPECT_FALSE(entity->IsDead());
    entity->Health->health = 0;
    EXPECT_TRUE(entity->IsDead());
    entity->Save();
    EXPECT_EQ(Stored(""), "") << "health is never part of the record";
}

}  // namespace
