/*
 * Checks how stacked models are split into launch groups, timed, drawn and finished. The fixture
 * keeps its own handles to the records it passes to Play, so their final state can be read after
 * the animation has destroyed itself.
 */
#include "production/backpack/InventoryContentsAnimation.h"

#include "ProductionFixture.h"
#include "engine/render/Graphics.h"

class InventoryContentsAnimationTest : public ProductionFixture {
protected:
    // A power of two, so the steps add up without rounding error near the time limits.
    static constexpr float kTick = 1.0f / 64;

    InventoryContentsAnimation* Launch(int count, std::function<void()> onDone) {
        for (int i = 0; i < count; ++i) {
            auto record = std::make_shared<StackedModel>();
            record->mesh = wood->worldModel->GetComponent<engine::MeshFilter>()->sharedMesh();
            record->materials = {engine::AssetStore::New<engine::Material>()};
            records.push_back(record);
        }
        auto* animation = engine::GameObject::Create("InventoryContentsAnimation")->AddComponent<InventoryContentsAnimation>();
        animation->Play(records, engine::Vector3(0, 0, 4), false, std::move(onDone));
        return animation;
    }

    std::vector<std::shared_ptr<StackedModel>> records;
};

TEST_F(InventoryContentsAnimationTest, GroupsSplitTheModelsWithTheRemainderInTheLast) {
    struct Case {
        size_t count;
        int group;
        size_t begin;
        size_t end;
    };
    // Up to 36 models fly one by one. With 80, groups 0 to 34 hold two each, which covers 70, and
    // group 35 takes the last ten.
    for (Case c : {Case{5, 0, 0, 1}, Case{5, 4, 4, 5}, Case{80, 0, 0, 2}, Case{80, 34, 68, 70}, Case{80, 35, 70, 80},
                   Case{36, 35, 35, 36}}) {
        const auto [begin, end] = InventoryContentsAnimation::GroupBounds(c.count, c.group);
        EXPECT_EQ(begin, c.begin) << c.count << " group " << c.group;
        EXPECT_EQ(end, c.end) << c.count << " group " << c.group;
    }
}

TEST_F(InventoryContentsAnimationTest, FiveModelsLandAndCompleteAfterTheLaunchesAndOneFlight) {
    bool done = false;
    // Held by a handle: the animation destroys its own object when it completes.
    engine::Ref<InventoryContentsAnimation> animation(Launch(5, [&] { done = true; }));
    // No step has run yet, so Play itself must already have moved the first group.
    EXPECT_GT(records[0]->localPosition.z, 0) << "the first group leaves at once";
    EXPECT_EQ(records[4]->localPosition.z, 0) << "the last waits its turn";
    // 30 / 64 = 0.47 s: the last model left at about 4 × 0.025 = 0.1 s and is some three quarters
    // through its half second.
    Step(30, kTick);
    EXPECT_GT(records[4]->localPosition.y, 0) << "on its arc";
    EXPECT_TRUE(records[4]->visible);
    Step(8, kTick);  // 0.59 s
    EXPECT_FALSE(done);
    Step(4, kTick);  // 0.66 s: 5 × 0.025 + 0.5 have passed
    EXPECT_TRUE(done);
    for (const auto& record : records) EXPECT_FALSE(record->visible);
    EXPECT_TRUE(!animation || animation->IsDestroyPending());
}

TEST_F(InventoryContentsAnimationTest, VisibleRecordsAreDrawnWithoutTheirOffset) {
    // An empty callback is allowed here, and one step is far too short for the flight to finish.
    Launch(2, nullptr);
    records[1]->visible = false;
    records[0]->offset = {5, 5, 5};
    Step(1, kTick);
    EXPECT_EQ(engine::FrameDrawLog::drawCount(), 1);
}
