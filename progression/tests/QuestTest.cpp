/*
 * Drives quests as a scene would: place one with its id and target, wake it, activate it, feed it
 * progress and complete it, while watching its events, text, saved JSON and the shared list of
 * active quests. Destroying a quest object and placing another with the same id plays a restart,
 * because the second loads what the first saved. The later tests attach item and resource helpers,
 * a reward and the list view, and check that activation, progress and completion reach them.
 */
#include "progression/quests/QuestBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "LogCapture.h"
#include "foundation/save/SaveStore.h"
#include "production/inventory/ResourceInventory.h"
#include "progression/quests/QuestHelpers.h"
#include "progression/quests/QuestListView.h"

namespace {

class QuestTest : public EconomyFixture {
protected:
    // A quest placed as a scene places it: its id set before it wakes (and loads).
    template <class Q = ValueQuest>
    static Q* PlaceQuest(const std::string& id, double target, bool autoComplete = false,
                         const std::function<void(engine::GameObject&)>& beside = {}) {
        engine::GameObject* object = engine::GameObject::Create(id);
        // Inactive before the component is added, so the quest does not wake until the final
        // SetActive(true). Waking earlier would load state under an id that is not set yet.
        object->SetActive(false);
        Q* quest = object->AddComponent<Q>();
        quest->type = id;
        quest->progressTargetValue = target;
        quest->autoComplete = autoComplete;
        // Runs while the object is still inactive, so helpers and rewards added here are fully
        // configured before they wake beside the quest.
        if (beside) beside(*object);
        object->SetActive(true);
        return quest;
    }
    // A quest with no record reads as an empty object, so a comparison fails normally instead of
    // tripping over missing data.
    static engine::Json Saved(const std::string& id) { return SaveStore::Get<engine::Json>("quest", id, "{}"); }
    // Compares by object identity and counts every match, so a quest listed twice gives 2 where a
    // plain "is it listed" check would pass.
    static size_t TimesListed(const QuestBase* quest) {
        size_t n = 0;
        for (const auto& listed : QuestBase::activeQuests) n += listed.get() == quest ? 1 : 0;
        return n;
    }
};

TEST_F(QuestTest, ProgressPastTheTargetIsKeptButShownCapped) {
    ValueQuest* bones = PlaceQuest("bones", 3);
    int progressEvents = 0, completeEvents = 0;
    bones->onProgress.Subscribe([&] { ++progressEvents; });
    bones->onProgressComplete.Subscribe([&] { ++completeEvents; });
    bones->AddProgress(5);
    EXPECT_EQ(progressEvents, 0) << "an inactive quest takes no progress";

    bones->SetActive();
    bones->AddProgress(5);
    // The raw value goes past the target of 3 and is saved as 5; the text alone is capped, giving
    // "3/3".
    EXPECT_DOUBLE_EQ(bones->progressValue, 5);
    EXPECT_EQ(progressEvents, 1);
    EXPECT_EQ(completeEvents, 1);
    EXPECT_EQ(bones->GetProgressText(), "3/3 Bones");
    EXPECT_EQ(Saved("bones"), (engine::Json{{"active", true}, {"progress", 5.0}}));

    // The target has been reached, so this is dropped even though the quest is still active: the
    // value stays 5, not 6.
    bones->AddProgress(1);
    EXPECT_DOUBLE_EQ(bones->progressValue, 5) << "a complete quest takes no more";
    EXPECT_FALSE(bones->IsCompleted()) << "without auto-complete it waits to be completed";
    EXPECT_TRUE(bones->TryComplete());
    EXPECT_TRUE(bones->IsCompleted());
    EXPECT_EQ(Saved("bones")["active"], false);

    EXPECT_EQ(PlaceQuest("one", 1)->GetProgressText(), "0/1 Bone") << "the plural follows the target";
}

TEST_F(QuestTest, AutoCompleteRaisesItsEventsInOrderAndSavesInactive) {
    ValueQuest* quest = PlaceQuest("auto", 2, true);
    quest->SetActive();
    std::vector<std::string> order;
    quest->onProgress.Subscribe([&] { order.push_back("progress"); });
    quest->onProgressComplete.Subscribe([&] { order.push_back("progressComplete"); });
    // This event is static and shared by all quests, unlike the three on the quest itself.
    // Subscribing after SetActive keeps anything raised by the activation out of the recorded
    // order.
    QuestBase::onActiveQuestListChanged.Subscribe(quest, [&] { order.push_back("listChanged"); });
    quest->onComplete.Subscribe([&] { order.push_back("complete"); });
    quest->AddProgress(2);
    EXPECT_EQ(order, (std::vector<std::string>{"progress", "progressComplete", "listChanged", "complete"}));
    EXPECT_EQ(Saved("auto"), (engine::Json{{"active", false}, {"progress", 2.0}}));
    EXPECT_EQ(TimesListed(quest), 0u);

    quest->SetActive();
    EXPECT_FALSE(quest->IsActive) << "a completed quest is never activated again";
}

TEST_F(QuestTest, AQuestIsListedOnceAndRejoinsTheListAfterARestart) {
    ValueQuest* quest = PlaceQuest("walk", 4);
    quest->SetActive();  // before its start step, which lists active quests too
    Step();
    EXPECT_EQ(TimesListed(quest), 1u);
    quest->AddProgress(1);

    // Ends the scene but leaves the saved record, from which the next "walk" quest takes its
    // active state and its progress of 1.
    engine::Object::DestroyImmediate(quest->gameObject());
    EXPECT_TRUE(QuestBase::activeQuests.empty()) << "a quest of an ended scene leaves the list";
    ValueQuest* again = PlaceQuest("walk", 4);
    Step();
    EXPECT_TRUE(again->IsActive);
    EXPECT_DOUBLE_EQ(again->progressValue, 1);
    EXPECT_EQ(TimesListed(again), 1u);
}

TEST_F(QuestTest, CorruptSavedStateStartsTheQuestAnew) {
    // Written before the quest is placed, since the state is read as the quest wakes. The log
    // capture must likewise exist by then to see the error.
    SaveStore::Set("quest", "broken", std::string("{not json"));
    engine::testing::LogCapture log;
    ValueQuest* quest = PlaceQuest("broken", 2);
    EXPECT_FALSE(quest->IsActive);
    EXPECT_EQ(log.Count(engine::LogType::Error, "quest 'broken'"), 1u);
}

TEST_F(QuestTest, ItemsAppearOnAssignmentCountWhileActiveAndStayCollected) {
    // Builds the same quest and bones on each call, so the second call acts as the restarted
    // scene. The inner lambda may capture the local vector by reference because PlaceQuest runs it
    // before returning.
    auto place = [&] {
        std::vector<engine::GameObject*> bones;
        ValueQuest* quest = PlaceQuest("bones", 2, false, [&](engine::GameObject& host) {
            auto* helper = host.AddComponent<CollectItemsQuestHelper>();
            helper->spawnType = CollectItemsQuestHelper::SpawnType::ITEMS_SPAWN_ON_ASSIGN;
            for (int i = 0; i < 2; ++i) {
                bones.push_back(engine::GameObject::Create("bone" + std::to_string(i)));
                helper->items.emplace_back(bones.back());
            }
        });
        Step();
        return std::pair{quest, bones};
    };
    auto [quest, bones] = place();
    EXPECT_FALSE(bones[0]->activeSelf()) << "hidden until the quest is assigned";
    auto* first = bones[0]->GetComponent<QuestCollectable>();
    ASSERT_NE(first, nullptr) << "the helper gives every item its collectable";
    // Must leave no mark on the item: had it been flagged as collected here, the collection after
    // activation would not count.
    first->Collect();
    EXPECT_FALSE(first->collected) << "an inactive quest leaves the item to be collected later";

    int collectables = 0;
    first->onCollectable.Subscribe([&] { ++collectables; });
    quest->SetActive();
    EXPECT_TRUE(bones[0]->activeSelf());
    EXPECT_EQ(collectables, 1);
    first->Collect();
    // Repeated on purpose: the second call finds the item already collected, so progress stays at
    // 1 of 2 and the quest does not reach its target.
    first->Collect();
    EXPECT_DOUBLE_EQ(quest->progressValue, 1) << "an item counts once";
    EXPECT_FALSE(bones[0]->activeSelf());

    engine::Object::DestroyImmediate(quest->gameObject());
    // The test does not parent the bones to the quest, so they are destroyed one by one before the
    // restart.
    for (engine::GameObject* bone : bones) engine::Object::DestroyImmediate(bone);
    auto [restarted, placedAgain] = place();
    EXPECT_TRUE(restarted->IsActive);
    EXPECT_FALSE(placedAgain[0]->activeSelf()) << "collected before the restart";
    EXPECT_TRUE(placedAgain[1]->activeSelf());
}

TEST_F(QuestTest, TheResourceHelperCountsOnlyItsResource) {
    ValueQuest* quest = PlaceQuest("wood", 5, false, [](engine::GameObject& host) {
        host.AddComponent<ResourceQuestHelper>()->resource = ResourceReference("wood");
    });
    quest->SetActive();
    auto* helper = quest->GetComponent<ResourceQuestHelper>();
    // Calls the handler directly, without an inventory. The 3 stone are ignored and the 2 wood
    // count, so progress is 2 rather than 5.
    helper->OnResourceAdded({ResourceReference("stone"), 3});
    helper->OnResourceAdded({ResourceReference("wood"), 2});
    EXPECT_DOUBLE_EQ(quest->progressValue, 2);
}

TEST_F(QuestTest, TheRewardIsPaidWhenTheQuestCompletes) {
    // The reward goes into this player's wallet, so the player is spawned before the quest can
    // complete.
    PlayerCharacterBase* player = SpawnPlayer();
    ValueQuest* quest = PlaceQuest("paid", 1, true, [](engine::GameObject& host) {
        host.AddComponent<RewardCollectable>()->rewardQuantity = {Vanto::Rewards::RewardReference("coins"), 40};
    });
    int collected = 0;
    quest->GetRewardCollectable()->onCollectedReward.Subscribe([&] { ++collected; });
    quest->SetActive();
    // With auto-complete and a target of 1, this single call reaches the target, completes the
    // quest and pays the 40 coins.
    quest->AddProgress(1);
    EXPECT_EQ(player->currencies->money->Amount(), 40);
    EXPECT_EQ(collected, 1);
}

TEST_F(QuestTest, TheListShowsTheActiveQuestsAndFollowsTheirProgress) {
    engine::GameObject* listObject = engine::GameObject::Create("Quests");
    // Kept inactive until the row template and its text are wired up, so the view does not wake
    // without them.
    listObject->SetActive(false);
    auto* view = listObject->AddComponent<QuestListView>();
    engine::GameObject* row = engine::GameObject::Create("Row");
    row->transform()->SetParent(listObject->transform(), false);
    auto* item = row->AddComponent<QuestListItem>();
    item->progress = engine::GameObject::Create("Progress")->AddComponent<engine::Text>();
    item->completeNumberColor = {0, 1, 0, 1};
    view->listItem = item;
    listObject->SetActive(true);

    ValueQuest* quest = PlaceQuest("list", 2);
    quest->SetActive();
    ASSERT_EQ(view->Items.size(), 1u);
    // Held across the progress change below, which therefore has to update the existing row rather
    // than replace it. It is not read after the quest completes, when the row leaves the list.
    engine::Text* shown = view->Items[0]->progress.get();
    EXPECT_EQ(shown->text(), "0/2 Bones");
    quest->AddProgress(2);
    EXPECT_EQ(shown->text(), "2/2 Bones");
    EXPECT_EQ(shown->color(), (engine::Color{0, 1, 0, 1}));
    quest->TryComplete();
    EXPECT_TRUE(view->Items.empty());
}

}  // namespace
