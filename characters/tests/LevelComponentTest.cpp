/*
 * Exercises the experience and level rules of LevelComponent through a small saveable owner, then
 * checks that the game settings load. The owner fetches its level module while waking, before its
 * base class reads the stored record, and counts its saves so that a test can see when a gain
 * writes one. Records pass through SaveStore under the owner's type, so a test that wants a
 * preloaded state must store it before making the owner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "characters/entity/SaveableEntity.h"
#include "characters/levels/LevelComponent.h"
#include "characters/settings/GameSettings.h"
#include "engine/core/GameObject.h"
#include "foundation/save/SaveStore.h"

namespace {

using engine::Json;

class Trainee : public SaveableEntity {
public:
    void Awake() override {
        levels = GetModule<LevelComponent>(levels);
        SaveableEntity::Awake();
    }
    void Save() override {
        ++saves;
        SaveableEntity::Save();
    }
    LevelComponent* levels = nullptr;
    int saves = 0;
};

}  // namespace

ENGINE_REGISTER(Trainee, "Tests.Trainee", SaveableEntity) {}

namespace {

class LevelComponentTest : public engine::testing::EngineFixture {
protected:
    Trainee* Make() {
        engine::GameObject* object = engine::GameObject::Create("Trainee");
        // Kept inactive while type is set, because activation runs Awake and type is the key the
        // record is loaded under.
        object->SetActive(false);
        Trainee* trainee = object->AddComponent<Trainee>();
        trainee->type = "trainee";
        object->SetActive(true);
        return trainee;
    }
};

TEST_F(LevelComponentTest, EachLevelNeedsTwiceTheExperience) {
    LevelComponent* levels = Make()->levels;
    const double expected[] = {10, 20, 40, 80};
    for (int level = 0; level < 4; ++level) {
        levels->level = level;
        EXPECT_EQ(levels->GetXPForNextLevel(), expected[level]);
    }
}

TEST_F(LevelComponentTest, LevelUpDropsTheSurplusAndRaisesBothEvents) {
    Trainee* trainee = Make();
    LevelComponent* levels = trainee->levels;
    std::vector<std::string> events;
    levels->onLevelUp.Subscribe([&] { events.push_back("level " + std::to_string(levels->xp)); });
    levels->onXPChanged.Subscribe([&] { events.push_back("xp"); });
    const int savesBefore = trainee->saves;
    // Level 0 needs 10, so 25 levels up once and the remaining 15 are thrown away: level 1 with 0,
    // not 15.
    EXPECT_TRUE(levels->AddXP(25, false));
    EXPECT_EQ(levels->level, 1);
    EXPECT_EQ(levels->xp, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"level " + std::to_string(0.0), "xp"}))
        << "the level-up is raised while the old experience is still held";
    EXPECT_EQ(trainee->saves, savesBefore + 1);
    EXPECT_EQ(SaveStore::Get<std::string>("trainee", "saveData", ""), R"({"levelxp":{"level":1,"xp":0.0}})");
}

TEST_F(LevelComponentTest, SilentGainBelowTheThreshold) {
    LevelComponent* levels = Make()->levels;
    levels->level = 2;
    levels->xp = 30;
    int events = 0;
    levels->onXPChanged.Subscribe([&] { ++events; });
    levels->onLevelUp.Subscribe([&] { ++events; });
    EXPECT_FALSE(levels->AddXP(5, true));
    EXPECT_EQ(levels->xp, 35);
    EXPECT_EQ(events, 0);
    // Level 2 needs 40 and 35 is held: 10 more makes 45 and crosses it, 4 more makes 39 and does
    // not.
    EXPECT_TRUE(levels->WouldLevelUp(10));
    EXPECT_FALSE(levels->WouldLevelUp(4));
    EXPECT_TRUE(levels->HasReachedLevel(2));
    EXPECT_FALSE(levels->HasReachedLevel(3));
    // One counter serves both events, so a total of 1 shows that this unsilenced change raised a
    // single event.
    levels->SetXP(1, false);
    EXPECT_EQ(events, 1);
}

TEST_F(LevelComponentTest, PartialRecordsLoadOnlyWhatTheyHold) {
    SaveStore::Set("trainee", "saveData", std::string(R"({"levelxp":{"level":4,"xp":3}})"));
    LevelComponent* levels = Make()->levels;
    EXPECT_EQ(levels->level, 4);
    // The node has no level, so the 4 loaded at waking must survive.
    levels->LoadFromJson(Json{{"xp", 7}});
    EXPECT_EQ(levels->xp, 7);
    EXPECT_EQ(levels->level, 4);
}

TEST_F(LevelComponentTest, ShippedGameSettingsLoadByTypeName) {
    const GameSettings* settings = GameSettings::instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->transferAnimationTime, 1.5f);
    EXPECT_EQ(settings->maxItemsPerTransferAnimation, 10);
    EXPECT_NE(settings->layerWorld, settings->layerDebris);
}

}  // namespace
