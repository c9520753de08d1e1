// The currency counter: instant and counting behaviours.
#include <gtest/gtest.h>

#include "DisplayFixture.h"

namespace {

// No frame is stepped in this test, so the texts must be updated by the change itself. Both text
// fields of the counter have to show the same number.
TEST_F(DisplayTest, InstantCounterFollowsEveryChangeInTheSameFrame) {
    PlayerCharacterBase* player = SpawnPlayer();
    player->currencies->money->Add(12345, false, false);
    CurrencyDisplay* counter = MakeCounter(CurrencyDisplay::NumberBehaviour::INSTANT);
    ASSERT_EQ(counter->texts.size(), 2u);
    EXPECT_EQ(Shown(counter), "12,345");
    player->currencies->money->Add(-45, false, false);
    EXPECT_EQ(Shown(counter), "12,300");
    EXPECT_EQ(counter->texts[1]->text(), "12,300");
    EXPECT_FALSE(counter->punch) << "no punch without counting";

    // The flag switches to the short form with a symbol, where 12,345 is 12.345 thousand and the
    // last digit is dropped by the tie.
    CurrencyDisplay* symbol = MakeCounter(CurrencyDisplay::NumberBehaviour::INSTANT, true);
    player->currencies->money->Set(12345, false, false);
    EXPECT_EQ(Shown(symbol), "$12.34k") << "the tie rounds to even";
}

// The share is taken from the gap that is left, so the steps shrink: 1200 / 12 = 100 in the first
// frame, then 1100 / 12, about 91.7, in the second.
TEST_F(DisplayTest, CountingCounterClosesAFixedShareOfTheGapEachFrame) {
    PlayerCharacterBase* player = SpawnPlayer();
    CurrencyDisplay* counter = MakeCounter(CurrencyDisplay::NumberBehaviour::COUNT_BOTH);
    player->currencies->money->Add(1200, false, false);
    Step(1, 1.0f / 60);
    EXPECT_NEAR(counter->shownValue, 100, 1e-3) << "one twelfth of the gap at 60 frames per second";
    Step(1, 1.0f / 60);
    EXPECT_NEAR(counter->shownValue, 100 + 1100.0 / 12, 1e-3);
    EXPECT_TRUE(counter->punch && counter->punch->IsRunning());
    const engine::Vector3 enlarged = counter->texts[0]->transform()->localScale();
    EXPECT_GT(enlarged.x, 1.15f) << "a new whole number restarts the punch from the enlarged size";
    // Each frame leaves eleven twelfths of the gap. After some 200 frames that is about 0.00003 of
    // the original 1200, well inside the tolerance.
    Step(200, 1.0f / 60);
    EXPECT_NEAR(counter->shownValue, 1200, 1e-3) << "an exponential approach";
    EXPECT_EQ(Shown(counter), "1,200");
}

// A drop is shown in one step and a rise is counted. Both wait for the next frame, unlike the
// instant behaviour.
TEST_F(DisplayTest, CountingUpOnlySnapsDownOnPayment) {
    PlayerCharacterBase* player = SpawnPlayer();
    player->currencies->money->Add(500, false, false);
    CurrencyDisplay* counter = MakeCounter(CurrencyDisplay::NumberBehaviour::COUNT_WHEN_ADDING);
    EXPECT_EQ(Shown(counter), "500");
    player->currencies->money->Add(-200, false, false);
    EXPECT_EQ(Shown(counter), "500") << "changes show in the next frame";
    Step();
    EXPECT_EQ(Shown(counter), "300");
    player->currencies->money->Add(300, false, false);
    Step();
    // One frame after rising from 300 to 600 the value must lie strictly between the two, which
    // rules out both a jump and a standstill.
    EXPECT_GT(counter->shownValue, 300);
    EXPECT_LT(counter->shownValue, 600);
}

TEST_F(DisplayTest, CounterWithoutPlayerOrOwnerSaysWhatIsMissing) {
    LogCapture log;
    GameObject* object = GameObject::Create("Counter");
    // The object stays inactive until useLocalPlayer is cleared, so the display starts up with
    // that setting and finds no owner to use instead.
    object->SetActive(false);
    auto* counter = object->AddComponent<CurrencyDisplay>();
    counter->useLocalPlayer = false;
    object->SetActive(true);
    Step();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Currency display is missing 'owner'"));
    EXPECT_FALSE(counter->stack);

    PlayerCharacterBase* player = SpawnPlayer();
    CurrencyDisplay* shells = MakeCounter(CurrencyDisplay::NumberBehaviour::COUNT_BOTH, false, "shells");
    EXPECT_EQ(shells->stack, nullptr) << "a currency the wallet lacks binds nothing";
    // Money changes after the shells counter failed to bind, which shows that it did not fall back
    // to another stack.
    player->currencies->money->Add(5, false, false);
    Step();
    EXPECT_EQ(Shown(shells), "") << "and the display stays as it was";
}

}  // namespace
