/*
 * Covers the mission manager from placement through progress, collection, rewards, saving and
 * loading. A mission pairs a data id with a goal and a reward, and its running state lives in a
 * quest that the manager makes when its object wakes. Progress sent to the manager by data id
 * reaches active missions, a finished mission waits until it is collected, and collecting frees a
 * slot for the next one in list order. Saved state is kept under the object's name, so managers
 * that share a name share their state across a restart.
 */
#include "progression/missions/MissionManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "EconomyFixture.h"
#include "LogCapture.h"
#include "foundation/save/SaveStore.h"
#include "progression/missions/MissionUI.h"

namespace {

using Vanto::Missions::MissionData;
using Vanto::Missions::MissionDataDatabase;
using Vanto::Missions::MissionDataReference;

class MissionTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        auto* texts = engine::GameObject::Create("MissionDataDatabase")->AddComponent<MissionDataDatabase>();
        auto* bones = engine::ScriptableObject::CreateInstance<MissionData>();
        // This entry sets no title, so the tests on it see the default templates, such as "Collect
        // {t} bone(s)".
        bones->type = "bones";
        texts->list.emplace_back(bones);
        auto* fish = engine::ScriptableObject::CreateInstance<MissionData>();
        fish->type = "fish";
        fish->title = "Catch {t} fish";
        texts->list.emplace_back(fish);
    }

    // A manager over missions of the given data ids and goals, each paying `coins` coins.
    static MissionManager* PlaceManager(const std::vector<std::pair<std::string, double>>& missions, int maxActive,
                                        double coins = 0, const std::string& name = "Missions") {
        engine::GameObject* object = engine::GameObject::Create(name);
        // Held inactive until the list and the maximum are set, so the manager wakes with both and
        // can make its quests and pick the active ones. Filling the list after waking would be too
        // late for that.
        object->SetActive(false);
        auto* manager = object->AddComponent<MissionManager>();
        manager->maxActiveMissions = maxActive;
        for (const auto& [id, goal] : missions) {
            MissionManager::Mission mission;
            mission.type = MissionDataReference(id);
            mission.goal = goal;
            mission.rewardQuantity = {Vanto::Rewards::RewardReference("coins"), coins};
            manager->missions.push_back(mission);
        }
        object->SetActive(true);
        return manager;
    }
    // Reads the quests, so it needs a manager that has already woken.
    static std::vector<bool> Active(const MissionManager& manager) {
        std::vector<bool> active;
        for (const auto& mission : manager.missions) active.push_back(mission.quest->IsActive);
        return active;
    }
    // Fills the whole goal on the quest itself, without going through the manager's lookup by id,
    // then collects it. A failed ASSERT leaves just this helper; the calling test runs on.
    static void Collect(MissionManager::Mission& mission) {
        mission.quest->AddProgress(mission.goal);
        ASSERT_TRUE(mission.quest->TryComplete());
    }
};

TEST_F(MissionTest, AtMostTheMaximumIsActiveAndCompletionRefillsInOrder) {
    MissionManager* manager =
        PlaceManager({{"bones", 1}, {"bones", 1}, {"fish", 1}, {"fish", 1}, {"bones", 1}}, 2);
    EXPECT_EQ(Active(*manager), (std::vector<bool>{true, true, false, false, false}));
    // The object is named after the unfilled title template plus the mission's index.
    EXPECT_EQ(manager->missions[0].quest->gameObject()->name(), "Collect {t} bone(s).0");
    EXPECT_EQ(manager->missions[0].quest->transform()->parent(), manager->transform());

    Collect(manager->missions[0]);
    // Mission 0 gives up its slot and mission 2, the first one waiting, takes it; missions 3 and 4
    // stay inactive because two are active again.
    EXPECT_EQ(Active(*manager), (std::vector<bool>{false, true, true, false, false}));
    EXPECT_EQ(manager->CountCompletedMissions(), 1);

    // The different name keeps this manager away from the state saved for "Missions".
    MissionManager* all = PlaceManager({{"bones", 1}, {"fish", 2}}, 0, 0, "Other missions");
    EXPECT_EQ(Active(*all), (std::vector<bool>{true, true})) << "a maximum of 0 activates all";
}

TEST_F(MissionTest, ProgressGoesOnlyToActiveMissionsOfThatData) {
    MissionManager* manager = PlaceManager({{"bones", 3}, {"fish", 3}, {"bones", 3}}, 2);
    // Missions 0 and 2 both use "bones", but the maximum of 2 leaves mission 2 waiting, so it
    // gains nothing.
    manager->AddProgress("bones", 2);
    EXPECT_DOUBLE_EQ(manager->missions[0].quest->progressValue, 2);
    EXPECT_DOUBLE_EQ(manager->missions[2].quest->progressValue, 0) << "not active";

    std::vector<MissionManager::Mission*> ready;
    manager->onMissionProgressCompleted.Subscribe([&](MissionManager::Mission* m) { ready.push_back(m); });
    EXPECT_FALSE(manager->HasMissionReadyToCollect());
    // Progress goes from 2 to 3 and meets the goal, which announces the mission but does not
    // complete it.
    manager->AddProgress("bones", 1);
    // The event hands out pointers into the manager's own vector, so they hold only while that
    // vector is not resized.
    EXPECT_EQ(ready, std::vector<MissionManager::Mission*>{&manager->missions[0]});
    EXPECT_TRUE(manager->HasMissionReadyToCollect());
    EXPECT_TRUE(manager->missions[0].quest->IsActive) << "missions wait to be collected";
}

TEST_F(MissionTest, CompletingPaysFirstThenAnnouncesAndTheLastOneEndsAllOnce) {
    PlayerCharacterBase* player = SpawnPlayer();
    MissionManager* manager = PlaceManager({{"bones", 1}, {"fish", 1}}, 1, 25);
    std::vector<std::string> events;
    manager->onMissionCompleted.Subscribe([&](MissionManager::Mission*) {
        // The wallet is read while the event runs, so the amount in the text shows that the reward
        // was paid before the announcement: 25 after the first mission, 50 after the second.
        events.push_back("completed with " + std::to_string(static_cast<int>(player->currencies->money->Amount())));
    });
    manager->onAllMissionsCompleted.Subscribe([&] { events.push_back("all"); });
    Collect(manager->missions[0]);
    // With a maximum of 1 this mission becomes active through the completion above, so the order
    // of the two calls matters.
    Collect(manager->missions[1]);
    EXPECT_EQ(events, (std::vector<std::string>{"completed with 25", "completed with 50", "all"}));
}

TEST_F(MissionTest, LoadedStateActivatesUpToTheMaximum) {
    MissionManager* manager = PlaceManager({{"bones", 4}, {"bones", 4}}, 2);
    // Waking has already activated both missions; clearing them leaves the activation seen below
    // to the load alone.
    for (auto& mission : manager->missions) mission.quest->IsActive = false;
    // Entries match missions by position. The second is stored as inactive, yet the maximum of 2
    // has a free slot, so loading activates it too.
    manager->LoadFromJson(engine::Json::parse(R"([{"active":true,"progress":4},{"active":false,"progress":0}])"));
    EXPECT_TRUE(manager->missions[0].quest->IsProgressComplete());
    EXPECT_EQ(Active(*manager), (std::vector<bool>{true, true}));
    EXPECT_TRUE(manager->HasMissionReadyToCollect());

    manager->LoadFromJson(engine::Json::object());  // not an array: ignored
    EXPECT_DOUBLE_EQ(manager->missions[0].quest->progressValue, 4);
}

TEST_F(MissionTest, MissionStateSurvivesARestart) {
    MissionManager* manager = PlaceManager({{"bones", 3}, {"fish", 3}, {"fish", 3}}, 1);
    manager->AddProgress("bones", 3);
    Collect(manager->missions[0]);
    manager->AddProgress("fish", 2);
    // Destroying the first manager at once leaves the stored state as the sole link to the next
    // one, which has the same name and the same list.
    engine::Object::DestroyImmediate(manager->gameObject());

    MissionManager* again = PlaceManager({{"bones", 3}, {"fish", 3}, {"fish", 3}}, 1);
    EXPECT_TRUE(again->missions[0].quest->IsCompleted());
    // Mission 0 is done, so the single slot belongs to mission 1, with its progress of 2 out of 3
    // restored.
    EXPECT_EQ(Active(*again), (std::vector<bool>{false, true, false}));
    EXPECT_DOUBLE_EQ(again->missions[1].quest->progressValue, 2);
}

TEST_F(MissionTest, AStoredStateNestedPastTheDepthLimitIsLoggedAndTheMissionsStartAnew) {
    // The brackets balance, so the depth of 20000 arrays is the one thing wrong with this text.
    SaveStore::Set("Missions", MissionManager::kSaveKey, std::string(20000, '[') + "0" + std::string(20000, ']'));
    engine::testing::LogCapture log;

    MissionManager* manager = PlaceManager({{"bones", 3}}, 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, "are corrupt"), 1u);
    EXPECT_EQ(Active(*manager), (std::vector<bool>{true}));
    EXPECT_DOUBLE_EQ(manager->missions[0].quest->progressValue, 0);
}

TEST_F(MissionTest, TextsFillTheTemplatesWithoutCappingTheProgress) {
    MissionManager* manager = PlaceManager({{"bones", 1}, {"bones", 3}}, 0);
    const MissionData* bones = manager->missions[0].GetData();
    // The second argument is the goal: it fills {t}, and a goal of 1 drops the plural ending.
    EXPECT_EQ(bones->GetTitle(0, 1), "Collect 1 bone");
    // The data formats whatever numbers it is given, so 5 of 3 is shown as it is.
    EXPECT_EQ(bones->GetProgressText(5, 3), "5/3 Bones");
    manager->missions[1].quest->AddProgress(5);
    EXPECT_EQ(manager->missions[1].quest->GetProgressText(), "3/3 Bones") << "the quest's own text caps";
}

TEST_F(MissionTest, TheListItemCollectsOnlyACompleteMission) {
    MissionManager* manager = PlaceManager({{"bones", 2}}, 0);
    engine::GameObject* row = engine::GameObject::Create("Row");
    auto* item = row->AddComponent<MissionListItem>();
    item->completedState.completeButton = engine::GameObject::Create("Collect")->AddComponent<engine::Button>();
    item->SetData(&manager->missions[0]);

    // Progress is 0 of 2, so the click must leave the quest active.
    item->OnClickCollect();
    EXPECT_TRUE(manager->missions[0].quest->IsActive) << "incomplete: nothing happens";
    manager->AddProgress("bones", 2);
    item->OnClickCollect();
    EXPECT_TRUE(manager->missions[0].quest->IsCompleted());
    // The button is switched off once the mission is collected, so it cannot be clicked for the
    // same mission again.
    EXPECT_FALSE(item->completedState.completeButton->interactable());
}

}  // namespace
