/*
 * Checks how a stack display turns the contents of a bound inventory into a grid of models, and
 * what becomes of those models when goods fly out. The fixture binds the display to an empty
 * backpack first, so the tests change only the inventory and then read the result back from the
 * display. Removing goods towards a target hands the shown records to an
 * InventoryContentsAnimation and rebuilds the stack from what is left.
 */
#include "production/backpack/BackpackStackDisplay.h"

#include <set>

#include "ProductionFixture.h"
#include "engine/render/Graphics.h"
#include "foundation/tests/VectorExpect.h"
#include "production/backpack/InventoryContentsAnimation.h"

namespace {
constexpr float kBackpackStackTolerance = 1e-5f;
}

class BackpackStackDisplayTest : public ProductionFixture {
protected:
    void SetUp() override {
        ProductionFixture::SetUp();
        backpack = std::make_shared<ResourceInventory>("Player");
        display = engine::GameObject::Create("Backpack")->AddComponent<BackpackStackDisplay>();
        display->Bind(backpack);
    }
    size_t ModelsOf(const ResourceReference& resource) const {
        size_t count = 0;
        for (const auto& model : display->GetModels()) count += model->resource == resource ? 1 : 0;
        return count;
    }
    static std::vector<InventoryContentsAnimation*> Flights() {
        return engine::Object::FindObjectsOfType<InventoryContentsAnimation>();
    }

    std::shared_ptr<ResourceInventory> backpack;
    BackpackStackDisplay* display = nullptr;
};

TEST_F(BackpackStackDisplayTest, SlotsStackUpThenStepRightLeftAndBack) {
    struct Case {
        int slot;
        engine::Vector3 position;
    };
    // Slots count from 1. A column is 12 high in steps of 0.2, so slot 12 sits at 11 × 0.2 = 2.2
    // and slot 13 starts the column to the right. Slot 25 starts the left one, and 37 the next row
    // back, after 3 × 12 slots.
    for (Case c : {Case{1, {0, 0, 0}}, Case{12, {0, 2.2f, 0}}, Case{13, {0.2f, 0, 0}}, Case{25, {-0.2f, 0, 0}},
                   Case{37, {0, 0, -0.2f}}, Case{49, {0.2f, 0, -0.2f}}})
        EXPECT_VEC3_NEAR(display->GetSlotPosition(c.slot), c.position, kBackpackStackTolerance);

    display->stackMode = BackpackStackDisplay::StackMode::SIDEWAYS_BACKWARDS_UPWARDS;
    // Here a layer fills before the stack rises: three across and two rows deep, so slot 7 opens
    // the second layer.
    for (Case c : {Case{1, {0, 0, 0}}, Case{2, {0.2f, 0, 0}}, Case{3, {-0.2f, 0, 0}}, Case{4, {0, 0, -0.2f}},
                   Case{7, {0, 0.2f, 0}}})
        EXPECT_VEC3_NEAR(display->GetSlotPosition(c.slot), c.position, kBackpackStackTolerance);
}

TEST_F(BackpackStackDisplayTest, EachResourceShowsUpToItsShareOfTheGrid) {
    struct Case {
        int wood;
        int stone;
        size_t woodModels;
        size_t stoneModels;
    };
    // The counts fit a share of min(total, 72) / kinds, plus one, while places last. 10 + 2 gives
    // 12 / 2 = 6, so 7 wood and both stones; 60 + 60 gives 72 / 2 = 36, so 37 wood, and stone gets
    // the 35 places left.
    for (Case c : {Case{10, 0, 10, 0}, Case{10, 2, 7, 2}, Case{100, 0, 72, 0}, Case{60, 60, 37, 35}}) {
        backpack->Clear();
        backpack->Add(woodRef, c.wood);
        if (c.stone) backpack->Add(stoneRef, c.stone);
        EXPECT_EQ(ModelsOf(woodRef), c.woodModels) << c.wood << "+" << c.stone;
        EXPECT_EQ(ModelsOf(stoneRef), c.stoneModels) << c.wood << "+" << c.stone;
        EXPECT_LE(display->GetModels().size(), 72u);
    }
}

TEST_F(BackpackStackDisplayTest, ModelsTakeTheResourcesMeshAndFitScaleAndAreDrawnEachFrame) {
    wood->backpackModelScale = 2;
    backpack->Add(woodRef, 3);
    const auto& first = display->GetModels().front();
    EXPECT_EQ(first->mesh.get(), factors->GetCachedWorldModel(wood)->GetComponent<engine::MeshFilter>()->sharedMesh());
    EXPECT_VEC3_NEAR(first->scale, engine::Vector3(0.8f, 0.8f, 0.8f), kBackpackStackTolerance);  // 0.4 / 1 × 2
    EXPECT_VEC3_NEAR(display->GetModels()[2]->localPosition, engine::Vector3(0, 0.4f, 0), kBackpackStackTolerance);
    Frames(1);
    EXPECT_EQ(engine::FrameDrawLog::drawCount(), 3);
}

TEST_F(BackpackStackDisplayTest, AFlightTakesEveryModelOfTheResourceAndTheStackShrinks) {
    backpack->Add(woodRef, 6);
    backpack->Add(stoneRef, 2);
    ASSERT_EQ(ModelsOf(woodRef), 5u) << "share 4, so one more than that";
    // Bare addresses are enough to tell old records from new: the flight still holds the old ones
    // during the comparison, so no new record can take their place in memory.
    std::set<StackedModel*> before;
    StackedModel* highest = nullptr;
    for (const auto& model : display->GetModels())
        if (model->resource == woodRef) {
            before.insert(model.get());
            if (!highest || model->localPosition.y > highest->localPosition.y) highest = model.get();
        }

    bool done = false;
    backpack->Remove(woodRef, 1, engine::Vector3(0, 0, 5), false, [&] { done = true; });
    ASSERT_EQ(Flights().size(), 1u);
    EXPECT_EQ(Flights()[0]->records.size(), 5u) << "all wood models, whatever was removed";
    EXPECT_EQ(Flights()[0]->records.front().get(), highest) << "highest first";
    EXPECT_EQ(ModelsOf(woodRef), 4u) << "the rebuild shows what is left: 5 of a share of 3";
    for (const auto& model : display->GetModels())
        EXPECT_EQ(before.count(model.get()), 0u) << "flying records are not reused while they fly";

    // Eight frames are one second, longer than the 5 × 0.025 + 0.5 = 0.625 s that five models
    // need.
    Frames(8);
    EXPECT_TRUE(done);
    EXPECT_TRUE(Flights().empty() || Flights()[0]->IsDestroyPending());
}

TEST_F(BackpackStackDisplayTest, AFlightOfAResourceNotShownCompletesAtOnce) {
    backpack->Add(woodRef, 2);
    bool done = false;
    // No stone is shown, so there is nothing to fly, yet the callback must run or a caller waiting
    // for it would never go on.
    backpack->Remove(stoneRef, 1, engine::Vector3(0, 0, 5), false, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(Flights().empty());
}

TEST_F(BackpackStackDisplayTest, AnInventoryWithoutADisplayNeverCompletesAFlight) {
    ResourceInventory loose("Loose");
    loose.Add(woodRef, 2);
    bool done = false;
    loose.Remove(woodRef, 1, engine::Vector3(0, 0, 5), false, [&] { done = true; });
    Frames(10);
    EXPECT_FALSE(done);
}

TEST_F(BackpackStackDisplayTest, AnOversizedOrEmptyGridStaysWithinItsBudget) {
    engine::testing::LogCapture logs;
    engine::GameObject* object = engine::GameObject::Create("Huge");
    // Kept inactive while it is sized, so that activation meets the full grid. 100,000 cubed is
    // 10^15, beyond a 32-bit int, and the capacity must still come out as kMaxModels.
    object->SetActive(false);
    auto* huge = object->AddComponent<BackpackStackDisplay>();
    huge->columns = 100'000;
    huge->rows = 100'000;
    huge->stacks = 100'000;
    object->SetActive(true);
    EXPECT_EQ(huge->Capacity(), BackpackStackDisplay::kMaxModels);
    EXPECT_TRUE(logs.Contains(engine::LogType::Error, "larger than"));

    // With no stacks there is no slot to place, so slot 5 answers the display's own position.
    display->stacks = 0;
    EXPECT_EQ(display->Capacity(), 0);
    EXPECT_VEC3_NEAR(display->GetSlotPosition(5), display->transform()->position(), kBackpackStackTolerance);
    backpack->Add(woodRef, 3);
    EXPECT_TRUE(display->GetModels().empty());
}
