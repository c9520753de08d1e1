/*
 * Checks the timing, slots, locks and events of the producer template through a small producer
 * whose products are plain scene objects. The base class decides when to produce and calls
 * Produce, which fills a slot and raises onProduce; harvesting frees the slot and starts the
 * pause. Tests set the public fields, step frames of 0.125 s and then compare counts, times or
 * events. Unless a test changes it, the pause is 10 s and five slots fill in 5 s.
 */
#include "production/producers/TimedProducer.h"

#include <vector>

#include "ProductionFixture.h"
#include "engine/time/Time.h"

// Products are plain scene objects put in the first free slot.
class TestProducer : public TimedProducer<engine::Ref<engine::GameObject>> {
public:
    ProductType Produce() override {
        const int slot = GetFirstFreeSlot();
        // With no free slot an empty product is returned, and neither the time list nor the event
        // is touched.
        if (slot < 0) return {};
        ProductType made(engine::GameObject::Create("Product"));
        SetProduct(slot, made);
        producedAt.push_back(engine::Time::time());
        onProduce.Raise(made);
        return made;
    }
    int GetExtraCapacity() const override { return extra; }
    float GetTimeMultiplier() const override { return multiplier; }
    // Takes the product of the first filled slot.
    void HarvestFirst() { Harvest(GetProduct(GetFirstProducedSlot())); }

    int extra = 0;
    float multiplier = 1;
    std::vector<float> producedAt;
};
ENGINE_REGISTER(TestProducer, "Tests.TestProducer", SaveableEntity) {}

class TimedProducerTest : public ProductionFixture {
protected:
    TestProducer* MakeProducer(ProductionTiming timing = ProductionTiming::FIXED_TIME) {
        auto* producer = Spawn<TestProducer>("Producer", "producer");
        producer->timing = timing;
        // Enabled only after the timing is chosen, and no frame runs in between, so production
        // starts in the requested mode.
        producer->isProductionEnabled = true;
        return producer;
    }
    // Fills quickly: one product per frame, one second of pause after a harvest.
    TestProducer* MakeFastProducer(bool lock) {
        TestProducer* producer = MakeProducer();
        producer->timeToMaxProduction = 0;
        producer->timeToProductionAfterHarvest = 1;
        producer->requireFullHarvestToProduce = lock;
        // The pause of 1 s takes 8 frames and five products take five more, so 20 frames leave the
        // producer full.
        Frames(20);
        return producer;
    }
};

TEST_F(TimedProducerTest, FixedRateWaitsOutTheFirstPauseThenMakesOneProductPerInterval) {
    TestProducer* producer = MakeProducer();
    int completed = 0;
    producer->onProductionComplete.Subscribe([&] { ++completed; });
    // These 25 s reach well past the last product at about 14.6 s, so a count of exactly five also
    // shows that a full producer stops.
    Frames(200);

    ASSERT_EQ(producer->producedAt.size(), 5u);
    EXPECT_GT(producer->producedAt[0], 10.0f);
    // Frames are discrete, so a product may come up to one frame after its due time but never
    // before it.
    EXPECT_LE(producer->producedAt[0], 10.0f + kProductionFrame);
    for (size_t i = 1; i < 5; ++i) {
        const float gap = producer->producedAt[i] - producer->producedAt[i - 1];
        EXPECT_GT(gap, 1.0f) << i;
        EXPECT_LE(gap, 1.0f + kProductionFrame) << i;
    }
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(producer->IsFull());
}

TEST_F(TimedProducerTest, InstantFillsEverySlotInOneFrameAndCompletesOnce) {
    TestProducer* producer = MakeProducer(ProductionTiming::INSTANT);
    producer->timeToProductionAfterHarvest = 0;
    int completed = 0;
    producer->onProductionComplete.Subscribe([&] { ++completed; });
    Frames(1);
    EXPECT_EQ(producer->GetProducedCount(), 5);
    EXPECT_EQ(completed, 1);
    // Further frames on a full producer must not raise completion again.
    Frames(3);
    EXPECT_EQ(completed, 1);
}

TEST_F(TimedProducerTest, AHarvestPausesProductionAndTheLockHoldsUntilEmptied) {
    TestProducer* open = MakeFastProducer(false);
    ASSERT_TRUE(open->IsFull());
    open->HarvestFirst();
    // The pause is 1 s: seven frames end inside it, while two more make 1.125 s and allow one
    // product.
    Frames(7);  // 0.875 s: still within the pause
    EXPECT_EQ(open->GetProducedCount(), 4);
    Frames(2);
    EXPECT_EQ(open->GetProducedCount(), 5);

    TestProducer* locked = MakeFastProducer(true);
    // Filling up sets the lock; it then holds through 20 frames, far longer than the pause,
    // because four products remain.
    ASSERT_TRUE(locked->awaitingFullHarvest);
    locked->HarvestFirst();
    Frames(20);
    EXPECT_EQ(locked->GetProducedCount(), 4) << "locked through partial harvests";
    for (int i = 0; i < 4; ++i) locked->HarvestFirst();
    EXPECT_FALSE(locked->awaitingFullHarvest);
    Frames(7);
    EXPECT_EQ(locked->GetProducedCount(), 0) << "the pause counts from the last harvest";
    // With the earlier seven this makes 17 frames, or 2.125 s: the pause ends after 1 s and five
    // frames then refill all slots.
    Frames(10);
    EXPECT_EQ(locked->GetProducedCount(), 5);
}

TEST_F(TimedProducerTest, HarvestEventsAndAuthoredEvents) {
    TestProducer* producer = MakeProducer(ProductionTiming::INSTANT);
    producer->timeToProductionAfterHarvest = 0;
    int begun = 0;
    int harvests = 0;
    int emptied = 0;
    int authoredEmptied = 0;
    // Authored events differ from the code events in the case of their first letter alone, and are
    // raised only while useAuthoredEvents is set.
    producer->OnProductionBegin.Subscribe([&] { ++begun; });
    producer->onHarvest.Subscribe([&] { ++harvests; });
    producer->onHarvestComplete.Subscribe([&] { ++emptied; });
    producer->OnHarvestComplete.Subscribe([&] { ++authoredEmptied; });
    Frames(1);
    EXPECT_EQ(begun, 0) << "authored events are off";

    for (int i = 0; i < 5; ++i) producer->HarvestFirst();
    EXPECT_EQ(harvests, 5);
    EXPECT_EQ(emptied, 1);
    EXPECT_EQ(authoredEmptied, 0);

    producer->useAuthoredEvents = true;
    // The five harvests left the producer empty, so this instant refill counts as a beginning; the
    // refill below finds four products and does not.
    Frames(1);
    EXPECT_EQ(begun, 1);
    producer->HarvestFirst();
    Frames(1);
    EXPECT_EQ(begun, 1) << "only a production into an empty producer";
}

TEST_F(TimedProducerTest, TimeMultiplierScalesEveryDurationAndTheAnimationSpeed) {
    TestProducer* producer = MakeProducer();
    producer->multiplier = 0.5f;
    EXPECT_FLOAT_EQ(producer->GetTimeToProductionAfterHarvest(), 5);
    EXPECT_FLOAT_EQ(producer->GetTimeToMaxProduction(), 2.5f);
    EXPECT_FLOAT_EQ(producer->GetProductionAnimationSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(producer->GetTimeBetweenProductionAnimations(), 0.5f);
    // A negative multiplier would make the duration -5 s; it is held at 0 instead.
    producer->multiplier = -1;
    EXPECT_FLOAT_EQ(producer->GetTimeToMaxProduction(), 0) << "never below 0";
}

TEST_F(TimedProducerTest, LoweringCapacityKeepsTheSlotsAndFullnessComparesExactly) {
    TestProducer* producer = MakeProducer(ProductionTiming::INSTANT);
    producer->timeToProductionAfterHarvest = 0;
    producer->extra = 2;
    Frames(1);
    EXPECT_EQ(producer->GetProducedCount(), 7);
    // Capacity drops from 7 to 5 but the seven products keep their slots. Fullness is an equality
    // test, so it fails here, while the fraction 7 / 5 is capped at 1.
    producer->extra = 0;
    EXPECT_EQ(producer->GetCapacity(), 5);
    EXPECT_EQ(producer->GetSlots().size(), 7u);
    EXPECT_FALSE(producer->IsFull()) << "7 filled of a capacity of 5";
    EXPECT_FLOAT_EQ(producer->GetProductionFraction(), 1);
}

TEST_F(TimedProducerTest, AnOversizedCapacityIsHeldAtTheSlotBudget) {
    engine::testing::LogCapture logs;
    TestProducer* producer = MakeProducer();
    producer->extra = 50'000'000;
    EXPECT_EQ(producer->GetCapacity(), TestProducer::kMaxSlots);
    EXPECT_EQ(producer->GetSlots().size(), static_cast<size_t>(TestProducer::kMaxSlots));
    // Asks again on purpose: the error must not be logged on every query, since capacity is read
    // often.
    producer->GetCapacity();
    EXPECT_EQ(logs.Count(engine::LogType::Error, "held at"), 1u) << "logged once";
}

TEST_F(TimedProducerTest, SlotQueriesFindTheFreeAndFilledEnds) {
    TestProducer* producer = MakeProducer(ProductionTiming::INSTANT);
    producer->timeToProductionAfterHarvest = 1000;
    producer->GetCapacity();
    EXPECT_EQ(producer->GetFirstFreeSlot(), 0);
    EXPECT_EQ(producer->GetLastFreeSlot(), 4);
    EXPECT_EQ(producer->GetFirstProducedSlot(), -1);
    // Filling both ends leaves slots 1 to 3 free, so the two free-slot searches must skip the
    // filled ends. Two of five gives the fraction 0.4.
    producer->SetProduct(0, engine::GameObject::Create("A"));
    producer->SetProduct(4, engine::GameObject::Create("B"));
    EXPECT_EQ(producer->GetFirstFreeSlot(), 1);
    EXPECT_EQ(producer->GetLastFreeSlot(), 3);
    EXPECT_EQ(producer->GetFirstProducedSlot(), 0);
    EXPECT_FLOAT_EQ(producer->GetProductionFraction(), 0.4f);
}

TEST_F(TimedProducerTest, AnimationTimingMakesOneProductPerPlayAndRestsBetweenPlays) {
    engine::testing::LogCapture log;
    TestProducer* producer = MakeProducer(ProductionTiming::FROM_ANIMATION);
    producer->timeToProductionAfterHarvest = 0;
    producer->productionAnimation = producer->gameObject()->AddComponent<AnimationPresetPlayer>();
    producer->productionAnimationType = "grow";  // not in the preset: one hit, then finished
    Frames(4);
    EXPECT_EQ(producer->GetProducedCount(), 1);
    // The rest between plays is 1 s, or 8 frames, so the second product falls within these frames
    // and a third does not.
    Frames(8);
    EXPECT_EQ(producer->GetProducedCount(), 2) << "the next play waits out the rest";
}

TEST_F(TimedProducerTest, TheBaseProduceLogsAndMakesNothing) {
    engine::testing::LogCapture log;
    auto* producer = Spawn<TimedProducer<engine::Ref<engine::GameObject>>>("Bare", "bare");
    producer->timing = ProductionTiming::INSTANT;
    producer->timeToProductionAfterHarvest = 0;
    producer->isProductionEnabled = true;
    // The instant fill has to end within the frame although no call to Produce fills a slot;
    // otherwise this line would not return.
    Frames(1);
    EXPECT_EQ(producer->GetProducedCount(), 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Default Produce() was called!"));
}
