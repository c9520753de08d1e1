/*
 * Walks an egg from the collector's touch through the prompt and the hatch popup to the button
 * that ends the hatch, against a wall clock set by hand. Progress lives in saved keys, not in the
 * objects: the per-egg marks in SecurePrefs carry the egg's id, while the hatch under way uses
 * shared PlayerPrefs keys. The tests can therefore read or plant state directly, and a second egg
 * built with the same id behaves like the first one after a reload. The fixture rebuilds the
 * panels, the fox and the clock for each test.
 */
#include <gtest/gtest.h>

#include "CreatureFixture.h"
#include "creatures/eggs/EggHatch.h"
#include "creatures/screens/UIAnimalTamed.h"
#include "engine/physics/Collider.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"
#include "foundation/save/SecurePrefs.h"
#include "world/ui/SmallPanels.h"

namespace {

using creatures_test::CreatureFixture;
using engine::DateTime;

class EggHatchTest : public CreatureFixture {
protected:
    void SetUp() override {
        CreatureFixture::SetUp();
        // With a zero offset local time equals UTC, so the stored start text can be compared with
        // the very time given to SetClock.
        engine::WallClock::SetLocalOffsetMinutes(0);
        SetClock(DateTime(2026, 12, 30, 12, 0, 0));
        fox = MakeAnimal("fox");
        MakeSquad({fox}, {{"s0"}});
        prompt = MakePanel<EggPrompt>("Prompt");
        popup = MakePanel<HatchPopup>("HatchPopup");
        tamedPanel = MakePanel<UIAnimalTamed>("Tamed");
        emptyPopup = MakePanel<EmptyEggPopup>("EmptyEgg");
        collector = engine::GameObject::Create("Collector")->AddComponent<engine::SphereCollider>();
    }

    // SpecifyKind only labels the value as UTC and leaves its digits alone, so the conversion to
    // milliseconds adds no time zone shift.
    static void SetClock(DateTime local) {
        engine::WallClock::SetUtcNowMillis(DateTime::ToUnixTimeMilliseconds(DateTime::SpecifyKind(local, engine::DateTimeKind::Utc)));
    }
    // The clock at `local`, then one short frame so the button refreshes.
    void At(DateTime local) {
        SetClock(local);
        Step(1, 0.001f);
    }

    // The host stays inactive until the id, model and creature are set, so the egg comes alive
    // with its fields in place. Building two eggs with one id is allowed and is how a reload is
    // played out. The cast drops the fraction for the object's name: 73519 gives "Egg73519".
    EggHatch* MakeEgg(float id, bool withCreature = true) {
        engine::GameObject* host = engine::GameObject::Create("Egg" + std::to_string(static_cast<int>(id)));
        host->SetActive(false);
        host->AddComponent<engine::SphereCollider>()->set_isTrigger(true);
        auto* egg = host->AddComponent<EggHatch>();
        egg->id = id;
        egg->egg = engine::GameObject::Create("Model");
        egg->egg->transform()->SetParent(host->transform());
        egg->containsAnimal = withCreature;
        egg->unlockAnimal = fox;
        egg->animalUnlockLevel = 3;
        host->SetActive(true);
        return egg;
    }

    // Wired while inactive, like the egg; the frame at the end lets the button run once before a
    // test reads it. Create it after planting any saved hatch state it should pick up.
    EggHatchButton* MakeButton() {
        engine::GameObject* host = engine::GameObject::Create("HatchButton");
        host->SetActive(false);
        auto* button = host->AddComponent<EggHatchButton>();
        button->remainingText = MakeWidget<engine::Text>("Remaining");
        button->hatchbtn = MakeWidget<engine::Button>("Hatch");
        button->eggDisplay = MakeWidget<engine::CanvasGroup>("Display");
        host->SetActive(true);
        Step(1, 0.001f);
        return button;
    }

    // The player walks into the egg, taps the prompt and opens the hatch.
    void Hatch(EggHatch* egg) {
        // The order matters: the touch makes this egg the prompt's currentEgg, and the two taps
        // that follow name no egg themselves.
        egg->OnTriggerEnter(collector);
        prompt->OnClickEggPrompt();
        popup->OnClickOpenHatch();
    }

    static std::string Text(EggHatchButton* button) { return button->remainingText->text(); }

    Animal* fox = nullptr;
    EggPrompt* prompt = nullptr;
    HatchPopup* popup = nullptr;
    UIAnimalTamed* tamedPanel = nullptr;
    EmptyEggPopup* emptyPopup = nullptr;
    engine::SphereCollider* collector = nullptr;
};

TEST_F(EggHatchTest, AHatchCountsDownOnTheWallClockAndTamesTheCreatureAtTheEggsLevel) {
    EggHatchButton* button = MakeButton();
    EggHatch* egg = MakeEgg(73519);
    // Puts the clock back on the full minute after the button's first frame, so the 60 s run from
    // exactly 12:00:00.
    SetClock(DateTime(2026, 12, 30, 12, 0, 0));
    Hatch(egg);

    EXPECT_EQ(AdsManager::interstitialRequestCount, 1) << "an interstitial is asked for";
    // The egg counts as finished from the moment the hatch is opened, a minute before the creature
    // is tamed. This mark is what later stops the same egg from being offered again.
    EXPECT_EQ(SecurePrefs::GetInt("egg.73519.finished"), 1);
    EXPECT_EQ(SecurePrefs::GetInt("egg.73519.pendingOpen"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("EggHatchStartTime"), "2026-12-30 12:00:00");
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("EggHatchDuration"), 60);
    EXPECT_EQ(engine::PlayerPrefs::GetString("egg.hatchingAnimalType"), "fox");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("egg.hatchingAnimalLvl"), 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("egg.onboarded"), 1);
    EXPECT_FALSE(egg->egg->activeSelf());

    At(DateTime(2026, 12, 30, 12, 0, 0, 500));
    // About 59.5 s are left and the fraction is dropped, not rounded, so the text is 00:59 rather
    // than 01:00.
    EXPECT_EQ(Text(button), "00:59");
    EXPECT_FALSE(button->hatchbtn->interactable());
    EXPECT_EQ(button->eggDisplay->alpha(), 1);
    // One minute before the stored start the elapsed time is negative, so nearly 60 + 60 s remain.
    // The countdown is worked out from the clock and not clamped to the duration.
    At(DateTime(2026, 12, 30, 11, 59, 0));
    EXPECT_EQ(Text(button), "01:59") << "a clock set back lengthens the hatch";
    At(DateTime(2026, 12, 30, 12, 1, 0));
    EXPECT_EQ(Text(button), "HATCH");
    EXPECT_TRUE(button->hatchbtn->interactable());

    button->OnClickHatchFinished();
    EXPECT_TRUE(tamedPanel->panel->activeSelf());
    EXPECT_TRUE(fox->IsTamed());
    // The egg's level counts from one and GetLevel from zero, so level 3 is stored as 2.
    EXPECT_EQ(fox->GetLevel(), 2) << "tamed at start level 3";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("egg.hatchingAnEgg"), 0);
    EXPECT_EQ(button->eggDisplay->alpha(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetString("egg.hatchingAnimalType"), "fox") << "the record stays after the finish";
}

TEST_F(EggHatchTest, RemainingTimeShowsTotalMinutes) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Minutes are not folded into hours: 3700 s is 61 * 60 + 40, shown as 61:40, and 7325 s is 122
    // * 60 + 5, shown as 122:05 with the seconds padded to two digits.
    for (const Case& c : {Case{59.5, "00:59"}, Case{60, "01:00"}, Case{3700, "61:40"}, Case{7325, "122:05"}})
        EXPECT_EQ(EggHatchButton::FormatRemaining(c.seconds), c.text) << c.seconds;
}

TEST_F(EggHatchTest, OneEggHatchesAtATimeAndAFinishedEggOffersNothing) {
    MakeButton();
    EggHatch* first = MakeEgg(60001);
    EggHatch* second = MakeEgg(60002);
    Hatch(first);
    EXPECT_FALSE(prompt->panel->activeSelf());

    second->OnTriggerEnter(collector);
    EXPECT_FALSE(prompt->panel->activeSelf()) << "another egg is hatching";
    // Clearing the shared flag by hand ends the first hatch without the button. What still bars
    // the first egg is then its own finished mark, so the two reasons for refusing are checked
    // apart.
    engine::PlayerPrefs::SetInt("egg.hatchingAnEgg", 0);
    first->OnTriggerEnter(collector);
    EXPECT_FALSE(prompt->panel->activeSelf()) << "a finished egg";
    auto* stranger = engine::GameObject::Create("Wolf")->AddComponent<engine::SphereCollider>();
    second->OnTriggerEnter(stranger);
    EXPECT_FALSE(prompt->panel->activeSelf()) << "only the collector counts";
    second->OnTriggerEnter(collector);
    EXPECT_TRUE(prompt->panel->activeSelf());
    EXPECT_EQ(prompt->currentEgg.get(), second);
}

TEST_F(EggHatchTest, AnEggLeftAtItsPopupIsStillThereAfterTheNextLoadAndAStartedOneIsGone) {
    EggHatch* left = MakeEgg(70001);
    left->OnTriggerEnter(collector);
    prompt->OnClickEggPrompt();  // the popup is left without opening
    EggHatch* opened = MakeEgg(70002);
    Hatch(opened);

    // New objects with the old ids stand in for the next load. They share nothing with the first
    // pair but the saved keys, and 70001 has none that says it was opened.
    EggHatch* leftAgain = MakeEgg(70001);
    EggHatch* openedAgain = MakeEgg(70002);
    Step(2, 0.001f);

    // Asserted rather than expected, because the next line goes through the model and would crash
    // on a destroyed one.
    ASSERT_TRUE(leftAgain->egg);
    EXPECT_TRUE(leftAgain->egg->activeSelf());
    EXPECT_TRUE(leftAgain->GetComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(openedAgain->egg) << "the model of a started hatch is destroyed";
    EXPECT_FALSE(openedAgain->GetComponent<engine::Collider>()->enabled());
}

TEST_F(EggHatchTest, AnEmptyEggOrAnAlreadyTamedCreatureEndsInTheEmptyEggPopup) {
    EggHatchButton* button = MakeButton();
    Hatch(MakeEgg(80001, false));
    EXPECT_EQ(engine::PlayerPrefs::GetString("egg.hatchingAnimalType"), "empty_egg");
    // Two minutes after the start is well past the 60 s duration, so the button is ready to
    // finish.
    At(DateTime(2026, 12, 30, 12, 2, 0));
    button->OnClickHatchFinished();
    EXPECT_TRUE(emptyPopup->panel->activeSelf());
    EXPECT_FALSE(tamedPanel->panel->activeSelf());
    EXPECT_FALSE(fox->IsTamed());

    // Hidden by hand so that the later check passes only if the second hatch shows the popup
    // again.
    emptyPopup->HideInstant();
    // Tamed before the egg is made: this egg does hold a creature, and only the fox's state turns
    // its result into the empty popup.
    fox->SetTamed(1);
    Hatch(MakeEgg(80002));
    At(DateTime(2026, 12, 30, 12, 4, 0));
    button->OnClickHatchFinished();
    EXPECT_TRUE(emptyPopup->panel->activeSelf());
    EXPECT_FALSE(tamedPanel->panel->activeSelf());
}

TEST_F(EggHatchTest, AStoredStartThatDoesNotParseRestartsTheHatch) {
    // Plants a hatch under way whose start is in a format the parser rejects. The button reads it
    // when it wakes, so both the keys and the log capture must be there before MakeButton.
    engine::PlayerPrefs::SetInt("egg.hatchingAnEgg", 1);
    engine::PlayerPrefs::SetString("EggHatchStartTime", "30/12/2026 noon");
    engine::PlayerPrefs::SetFloat("EggHatchDuration", 60);
    SetClock(DateTime(2026, 12, 30, 13, 0, 0));
    engine::testing::LogCapture log;

    EggHatchButton* button = MakeButton();

    EXPECT_EQ(log.Count(engine::LogType::Error, "is not a date"), 1u);
    EXPECT_EQ(engine::PlayerPrefs::GetString("EggHatchStartTime"), "2026-12-30 13:00:00");
    At(DateTime(2026, 12, 30, 13, 0, 30));
    // The start was rewritten to 13:00:00, so at 13:00:30 half of the 60 s is left.
    EXPECT_EQ(Text(button), "00:30");

    // Without a hatch under way an unreadable start stays quiet.
    engine::PlayerPrefs::SetInt("egg.hatchingAnEgg", 0);
    engine::PlayerPrefs::SetString("EggHatchStartTime", "");
    engine::testing::LogCapture quiet;
    MakeButton();
    EXPECT_EQ(quiet.ErrorCount(), 0u);
}

}  // namespace
