/*
 * Plays the fishing game from the prompt to the reward: the player walks into a spot, a prompt
 * offers a reward picked there, a cast waits for the bite, and taps fill a meter against a time
 * limit. A full meter ends the attempt, raises the completion event and sends a score to the fake
 * server. The fixture builds the player, cameras, manager, screens and spot, and its helpers chain
 * in that order: enter, cast, catch, leave. Other tests cover the choice of reward, the video
 * button and the drawn line.
 */
#include <gtest/gtest.h>

#include "AdKitServing.h"
#include "sims/MediationSims.h"

#include <set>
#include <string>
#include <vector>

#include "Collector.h"
#include "PlatformFixture.h"
#include "ads/core/AdsManager.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/tests/EntitySpawn.h"
#include "creatures/definitions/Animal.h"
#include "creatures/spawner/EnemyAnimalSpawner.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "foundation/effects/CurrencyExplosion.h"
#include "foundation/tests/ScreenFixture.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/scores/ScoreReporter.h"
#include "progression/economy/Currency.h"
#include "progression/economy/Wallet.h"
#include "world/fishing/FishingInterestPoint.h"
#include "world/fishing/FishingManager.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using KorrinSDK::testing::FakeReply;

// Eight of these frames make exactly one second, which the time limit test depends on.
constexpr float kFishingFrame = 0.125f;  // exact in binary, so clock sums compare exactly
// Well outside the spot's trigger, which lies around the origin and reaches one unit to each side.
const Vector3 kAway{0, 0, -30};

// Scene shared by the fishing tests. Chance is taken out of it: a fixed wait for the bite, a meter
// that does not drain and a single coin reward, so a test changes just the setting it is about.
class FishingTest : public ScreenFixtureOf<platformtests::PlatformTest> {
protected:
    void SetUp() override {
        ScreenFixtureOf::SetUp();
        SignInAsUser();
        Advance(11);  // past the spacing of score sends at the start of a process

        // The "money" references on the coin pickup below need this currency listed in a database.
        GameObject::Create("Currencies")
            ->AddComponent<CurrencyDatabase>()
            ->list.push_back(engine::Resources::Load<Currency>("currencies/money"));
        player = SpawnEntity<PlayerCharacter>("Player", "Player",
                                              [](PlayerCharacter& p) { p.collectibleTarget = p.transform(); });
        player->transform()->set_position(kAway);
        // The spot recognises the player by this child volume; without it, walking in would not
        // bring up the prompt.
        AddCollector(player->transform());

        GameObject* rig = GameObject::Create("CameraRig");
        GameObject* mainCamera = GameObject::Create("Main Camera");
        mainCamera->set_tag("MainCamera");
        mainCamera->transform()->SetParent(rig->transform(), false);
        mainCamera->AddComponent<engine::Camera>();
        // The rig above the main camera is kept, since a cast switches off the rig and not merely
        // the camera.
        cameraRig = rig;
        GameObject* closeUp = GameObject::Create("FishingCamera");
        fishingCamera = closeUp->AddComponent<engine::Camera>();
        closeUp->SetActive(false);

        GameObject* coinTemplate = GameObject::Create("CoinPickup");
        // The coin and its burst stay inactive because they are templates to copy from, not
        // objects of the scene.
        coinTemplate->SetActive(false);
        auto* coin = coinTemplate->AddComponent<CurrencyMetaDataObj>();
        coin->_currencyReference = CurrencyReference("money");
        GameObject* burstTemplate = GameObject::Create("CoinBurst");
        burstTemplate->SetActive(false);
        coinBurst = burstTemplate->AddComponent<CurrencyExplosion>();
        coinBurst->currencyPrefab = coin;

        GameObject* managerObject = GameObject::Create("Fishing");
        managerObject->SetActive(false);
        manager = managerObject->AddComponent<FishingManager>();
        // Equal bounds turn the random wait into a fixed one.
        manager->rndCatchWaitTime = {1, 1};
        // With no drain the meter holds the plain sum of the taps, so nine taps read 0.9 however
        // many frames pass between them.
        manager->sliderDecreaseRate = 0;
        manager->fishingPositions = {{0, 0, 1}, {0, 0, 2}};
        manager->coinRewardExplosionPrefab = coinBurst;
        managerObject->SetActive(true);

        meter = MakeScreen<FishingMeterPanel>("Meter", [](FishingMeterPanel* panel) {
            panel->slider = GameObject::Create("Slider")->AddComponent<engine::Slider>();
        });
        prompt = MakeScreen<UIFishPrompt>("Prompt", [](UIFishPrompt* p) {
            p->fishingBtnNonRv = GameObject::Create("Fish")->AddComponent<engine::Button>();
            p->fishingBtnRv = GameObject::Create("FishRv")->AddComponent<engine::Button>();
            // As children of the panel the buttons appear and vanish with it, while their own
            // active flags still tell which of the two is offered.
            p->fishingBtnNonRv->transform()->SetParent(p->panel->transform(), false);
            p->fishingBtnRv->transform()->SetParent(p->panel->transform(), false);
        });

        GameObject* spotObject = GameObject::Create("Pier");
        // Inactive until the trigger, camera, line end and rewards are set, so the spot is
        // complete when it wakes.
        spotObject->SetActive(false);
        auto* box = spotObject->AddComponent<engine::BoxCollider>();
        box->set_isTrigger(true);
        box->set_size({2, 2, 2});
        spot = spotObject->AddComponent<FishingInterestPoint>();
        spot->fishingCamera = fishingCamera;
        spot->fishingLineEnd = GameObject::Create("LineEnd")->transform();
        spot->catchSpawnPoint = GameObject::Create("Catch")->transform();
        spot->incentiveParticles = GameObject::Create("Sparkles");
        // One entry leaves nothing to chance: once onboarded, the pick is 25 coins unless a test
        // changes the lists.
        spot->coinRewards = {Coins(25)};
        spotObject->SetActive(true);

        // Completed catches pile up here in order. Tests that fish more than once clear the list
        // between rounds.
        FishingManager::onFishCompleted.Subscribe([this](FishingRewardType kind, const FishingManager::CatchDetail& detail) {
            events.push_back({kind, detail});
        });
        // Marks the introduction as seen, so that picks follow the ordinary rule; tests about new
        // players set it back to 0.
        UIFishPrompt::SetFishingOnboarded(1);
    }

    static CoinReward Coins(int amount) {
        CoinReward reward;
        reward.amount = amount;
        return reward;
    }
    static AnimalReward Creature(Animal* animal, int level) {
        AnimalReward reward;
        reward.a = animal;
        reward.animalLvl = level;
        return reward;
    }
    static void Frame(int count = 1) { Step(count, kFishingFrame); }
    static void Tap() {
        // Press and release fall into the same frame, so a tap costs exactly one frame, 0.125 s,
        // on the attempt's clock.
        engine::InputInjector::PointerDown({10, 10});
        engine::InputInjector::PointerUp({10, 10});
        Frame();
    }
    void Enter() {
        player->transform()->set_position(spot->transform()->position());
        Frame();
    }
    // Walks out and waits for the prompt's hide clip to end.
    void Leave() {
        player->transform()->set_position(kAway);
        // Five frames give the hide clip 0.625 s. They also let the trigger notice the exit,
        // without which the next Enter would not count as a new entry.
        Frame(5);
    }
    // Walks in, presses the prompt and waits for the bite.
    void CastAndWaitForBite() {
        Enter();
        ASSERT_TRUE(prompt->IsShowing());
        prompt->StartFromPrompt();
        // Stops after 100 frames, 12.5 s, so a bite that never comes fails the assertion below
        // instead of hanging the run.
        for (int i = 0; i < 100 && !manager->IsMeterActive(); ++i) Frame();
        ASSERT_TRUE(manager->IsMeterActive());
    }
    // Taps until the meter is full, then lets the reel finish.
    void CatchIt() {
        // Twenty taps are twice what the default increment of 0.1 needs; the loop normally ends on
        // the meter closing.
        for (int i = 0; i < 20 && manager->IsMeterActive(); ++i) Tap();
        // The completion event comes after the meter has closed, within these two frames.
        Frame(2);
    }
    std::vector<std::string> ScoresReceived() const { return server_->ReceivedScoreTypes(); }

    // One completion event. The detail holds an int amount for coins and an Animal pointer for a
    // creature, so it has to be read according to the kind.
    struct Caught {
        FishingRewardType kind;
        FishingManager::CatchDetail detail;
    };
    std::vector<Caught> events;
    PlayerCharacter* player = nullptr;
    engine::Ref<GameObject> cameraRig;
    engine::Camera* fishingCamera = nullptr;
    CurrencyExplosion* coinBurst = nullptr;
    FishingManager* manager = nullptr;
    FishingMeterPanel* meter = nullptr;
    UIFishPrompt* prompt = nullptr;
    FishingInterestPoint* spot = nullptr;
};

TEST_F(FishingTest, ACastWaitsForTheBiteThenTenTapsReelInTheCoinsAndReportTheCatch) {
    Enter();
    ASSERT_TRUE(prompt->IsShowing());
    EXPECT_FALSE(prompt->fishingBtnRv->gameObject()->activeSelf());
    EXPECT_TRUE(prompt->fishingBtnNonRv->gameObject()->activeSelf());
    ASSERT_EQ(prompt->metaData.reward->GetRewardType(), FishingRewardType::COINS);

    prompt->StartFromPrompt();
    EXPECT_TRUE(manager->IsBusy());
    EXPECT_FALSE(player->enabled()) << "the player takes no input while fishing";
    EXPECT_FALSE(spot->incentiveParticles->activeSelf());
    // Busy and the disabled player are immediate, while the camera switch and the hiding of the
    // player's object show a frame later.
    Frame();
    EXPECT_FALSE(cameraRig->activeSelf());
    EXPECT_TRUE(fishingCamera->gameObject()->activeSelf());
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_FALSE(manager->IsMeterActive()) << "the bite comes after the wait";
    for (int i = 0; i < 100 && !manager->IsMeterActive(); ++i) Frame();
    ASSERT_TRUE(manager->IsMeterActive());
    EXPECT_TRUE(meter->IsShowing());

    // Nine taps of 0.1 bring the slider to 0.9, and the tenth reaches 1 and ends the attempt in
    // its own frame.
    for (int i = 0; i < 9; ++i) Tap();
    EXPECT_TRUE(manager->IsMeterActive()) << "nine taps leave the meter short of full";
    EXPECT_FLOAT_EQ(meter->slider->value(), 0.9f);
    Tap();
    EXPECT_FALSE(manager->IsMeterActive());
    EXPECT_TRUE(manager->Caught());
    // The view and the player's object are back as soon as the meter closes; the event and the
    // player's input are checked two frames later.
    EXPECT_TRUE(cameraRig->activeSelf());
    EXPECT_FALSE(fishingCamera->gameObject()->activeSelf());
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_FALSE(meter->IsShowing());

    Frame(2);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, FishingRewardType::COINS);
    EXPECT_EQ(std::get<int>(events[0].detail), 25);
    EXPECT_TRUE(player->enabled());
    // 5 / 0.125 gives 40 frames, more than the 25 that the burst needs for 25 coins at one pickup
    // a frame. The rest is left for the last ones to fly.
    Frame(static_cast<int>(5 / kFishingFrame));  // one pickup a frame, then its flight
    EXPECT_DOUBLE_EQ(player->currencies->money->Amount(), 25) << "the coins fall as pickups the player collects";
    EXPECT_TRUE(ServerReceives("POST", "updatePlayTime", 1));
    EXPECT_EQ(ScoresReceived(), std::vector<std::string>{"FISHING_COINS_25"});
}

TEST_F(FishingTest, TheTimeLimitCountsFromTheBiteAndIsTestedBeforeTheTap) {
    manager->totalTimeToCatch = 1;
    manager->tapIncrement = 1;  // one tap fills the meter
    struct Case {
        int framesBeforeTap;
        bool caught;
    };
    // With 7, six idle frames and the tap's frame make 0.875 s, under the limit of 1 s, so the tap
    // fills the meter. With 8 the clock reads exactly 1 s in the tap's frame; the limit is tested
    // first, so a tap that would have filled the meter comes too late.
    for (const Case c : {Case{7, true}, Case{8, false}}) {
        SCOPED_TRACE(c.framesBeforeTap);
        events.clear();
        CastAndWaitForBite();
        Frame(c.framesBeforeTap - 1);
        // The meter must still be open here, at 0.75 s or 0.875 s, or the tap would decide
        // nothing.
        ASSERT_TRUE(manager->IsMeterActive());
        Tap();  // the frame that brings the time since the bite to framesBeforeTap × 0.125 s
        EXPECT_FALSE(manager->IsBusy());
        EXPECT_EQ(manager->Caught(), c.caught);
        Frame(2);
        EXPECT_EQ(events.size(), c.caught ? 1u : 0u);
        // Walking out is needed for the next round, as the prompt opens on a new entry.
        Leave();
    }
    EXPECT_TRUE(ServerReceives("POST", "updatePlayTime", 1));
    EXPECT_EQ(ScoresReceived().size(), 1u) << "an empty reel sends no score";
}

TEST_F(FishingTest, TheCatchIsReportedWhateverTheNetworkDoesWithTheScore) {
    struct Case {
        const char* name;
        FakeReply reply;
        bool signedIn;
    };
    // The signed-out case stands last because it drops the current user and the loop does not sign
    // in again.
    const std::vector<Case> cases{
        {"server error", FakeReply{500}, true},
        {"no answer", FakeReply{200, "", 0, true}, true},
        {"signed out", FakeReply{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // Scripted before the cast, so the reply is ready when the catch sends its score.
        server_->Script("POST", "updatePlayTime", c.reply);
        if (!c.signedIn) KorrinSDK::PlatformAuthManager::currentUser.reset();
        CastAndWaitForBite();
        CatchIt();
        // CatchIt steps just two frames after the meter closes, so the event has to come without
        // waiting for a good reply.
        ASSERT_EQ(events.size(), 1u) << "the score request does not hold the event back";
        EXPECT_EQ(events[0].kind, FishingRewardType::COINS);
        Leave();
        // Moves past the minimum spacing between score sends, so that the next case is not held
        // back by this one.
        Advance(11);
    }
}

TEST_F(FishingTest, ACreatureCatchComesOutOfItsSpawnerAtTheRewardLevel) {
    Animal* fox = engine::ScriptableObject::CreateInstance<Animal>();
    fox->type = "Fox";
    GameObject* spawnerTemplate = GameObject::Create("Spawner");
    spawnerTemplate->SetActive(false);
    auto* spawnerPrefab = spawnerTemplate->AddComponent<EnemyAnimalSpawner>();
    spawnerPrefab->spawnOnStart = false;
    manager->animalSpawnerPrefab = spawnerPrefab;
    // The fixture's coins have to go, or the pick could fall on them instead of the creature.
    spot->coinRewards.clear();
    spot->animalRewards = {Creature(fox, 4)};

    CastAndWaitForBite();
    CatchIt();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, FishingRewardType::ANIMAL);
    EXPECT_EQ(std::get<Animal*>(events[0].detail), fox);
    std::vector<EnemyAnimalSpawner*> spawners = engine::Object::FindObjectsOfType<EnemyAnimalSpawner>();
    ASSERT_EQ(spawners.size(), 1u);
    // The template was given neither an animal nor a level, so finding Fox and 4 shows that the
    // catch passed the reward on to the spawner.
    EXPECT_EQ(spawners[0]->animalToSpawn.type, "Fox");
    EXPECT_EQ(spawners[0]->levelToSpawn, 4);
    EXPECT_TRUE(ServerReceives("POST", "updatePlayTime", 1));
    // A creature's score type carries neither the animal's type nor its level, unlike the coin
    // type, which ends in the amount.
    EXPECT_EQ(ScoresReceived(), std::vector<std::string>{"FISHING_GLIMMORA"});
}

TEST_F(FishingTest, ANewPlayerIsOfferedTheFirstCreatureUntilAnAttemptStarts) {
    Animal* fox = engine::ScriptableObject::CreateInstance<Animal>();
    Animal* owl = engine::ScriptableObject::CreateInstance<Animal>();
    UIFishPrompt::SetFishingOnboarded(0);
    // The 25 coins from the fixture are still listed, so the pick has three candidates; a new
    // player must get the first creature regardless.
    spot->animalRewards = {Creature(fox, 1), Creature(owl, 2)};
    // Two visits without a cast show that seeing the offer does not use it up.
    for (int visit = 0; visit < 2; ++visit) {
        Enter();
        const auto* offered = dynamic_cast<const AnimalReward*>(prompt->metaData.reward.get());
        ASSERT_NE(offered, nullptr);
        EXPECT_EQ(offered->a.get(), fox);
        Leave();
        EXPECT_FALSE(prompt->IsShowing()) << "leaving hides the prompt";
    }
    Enter();
    prompt->StartFromPrompt();
    // The flag turns when the attempt starts, not when the catch succeeds, so the reward must come
    // from the prompt's earlier pick: a fresh pick now would follow the ordinary rule.
    EXPECT_TRUE(UIFishPrompt::IsFishingOnboarded());
    const auto* caught = dynamic_cast<const AnimalReward*>(manager->attempt.reward.get());
    ASSERT_NE(caught, nullptr) << "the attempt catches what was picked when the prompt opened";
    EXPECT_EQ(caught->a.get(), fox);
}

TEST_F(FishingTest, AfterOnboardingEveryListedEntryCanComeUpAndEmptyListsCatchNothing) {
    Animal* fox = engine::ScriptableObject::CreateInstance<Animal>();
    spot->animalRewards = {Creature(fox, 1)};
    spot->coinRewards = {Coins(5), Coins(50)};
    // A fixed seed makes the 200 picks the same on each run, so whether all three entries turn up
    // does not vary.
    engine::Random::InitState(7);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        auto reward = spot->PickReward();
        if (const auto* coins = dynamic_cast<const CoinReward*>(reward.get()))
            seen.insert("coins " + std::to_string(coins->amount));
        else if (dynamic_cast<const AnimalReward*>(reward.get()))
            seen.insert("creature");
    }
    // Equality of the sets also rules out anything unlisted, such as an empty reward while entries
    // exist.
    EXPECT_EQ(seen, (std::set<std::string>{"coins 5", "coins 50", "creature"}));

    spot->animalRewards.clear();
    spot->coinRewards.clear();
    // The new-player rule asks for the first creature; with no creature listed it has to yield
    // NOTHING rather than read from an empty list.
    UIFishPrompt::SetFishingOnboarded(0);
    EXPECT_EQ(spot->PickReward()->GetRewardType(), FishingRewardType::NOTHING);
}

TEST_F(FishingTest, TheVideoButtonStartsFishingOnlyAfterAWatchedVideo) {
    Enter();
    adstests::StartAdKit();
    // The second flag decides the outcome: false gives the failed video here, true the watched one
    // further down.
    adstests::ScriptRewarded(true, false);
    prompt->StartWithVideo();
    adstests::SettleAds();
    EXPECT_FALSE(manager->IsBusy());
    EXPECT_TRUE(prompt->IsShowing()) << "a failed video leaves the prompt as it was";
    adstests::ScriptRewarded(true, true);
    prompt->StartWithVideo();
    // Up to 70 steps of 1/60 s, a little over a second, for the video's result to arrive. The loop
    // stops as soon as the attempt runs, so the elapsed time below is read early in it.
    for (int frame = 0; frame < 70 && !manager->IsBusy(); ++frame) engine::Engine::Step(1.0f / 60.0f);
    EXPECT_TRUE(manager->IsBusy());
    EXPECT_EQ(engine::sim::MediationSdkSim::Get().rewardedShows.back(), "RV_StartFishingGame");
    const float elapsed = manager->Elapsed();
    prompt->StartFromPrompt();  // ignored while an attempt runs
    // An accepted second start would set up a new attempt; the unchanged clock shows that the
    // running one was left alone.
    EXPECT_EQ(manager->Elapsed(), elapsed);
}

TEST_F(FishingTest, TheLineArchesFromItsStartToItsEnd) {
    GameObject* lineObject = GameObject::Create("Line");
    lineObject->SetActive(false);
    auto* renderer = lineObject->AddComponent<engine::LineRenderer>();
    auto* line = lineObject->AddComponent<FishingLineController>();
    line->startPoint = GameObject::Create("Rod")->transform();
    line->endPoint = GameObject::Create("Float")->transform();
    line->startPoint->set_position({0, 2, 0});
    line->endPoint->set_position({10, 0, 0});
    lineObject->SetActive(true);
    Frame();
    // 50 is the count used when none is set, so the last point has index 49 and must land exactly
    // on the end.
    ASSERT_EQ(renderer->positionCount(), 50);
    EXPECT_EQ(renderer->GetPosition(0), (Vector3{0, 2, 0}));
    EXPECT_EQ(renderer->GetPosition(49), (Vector3{10, 0, 0}));
    line->numPoints = 3;
    // With three points, index 1 lies halfway. The straight line from height 2 to 0 passes there
    // at 1, so 1.5 means a lift of 0.5; the two ends get none.
    EXPECT_FLOAT_EQ(line->PointAt(1).y, 1.5f) << "the middle is raised by the bend factor";

    GameObject* huge = GameObject::Create("HugeLine");
    huge->SetActive(false);
    auto* hugeRenderer = huge->AddComponent<engine::LineRenderer>();
    // Set before activation, so the first frame already meets the oversized count and has to cut
    // it to kMaxPoints before filling the line.
    huge->AddComponent<FishingLineController>()->numPoints = 50'000'000;
    huge->SetActive(true);
    Frame();
    EXPECT_EQ(hugeRenderer->positionCount(), FishingLineController::kMaxPoints) << "an authored count has a budget";
}

}  // namespace

namespace {

// The player comes back from an attempt standing in the spot; what the catch brings (a creature's
// capture offer, the coins) is not covered by the prompt again until the player walks out and in.
TEST_F(FishingTest, ThePromptIsOfferedAgainOnlyAfterThePlayerWalkedOutAndIn) {
    CastAndWaitForBite();
    CatchIt();
    ASSERT_EQ(events.size(), 1u);
    // For ten frames, 1.25 s, the player stands in the trigger. The attempt had switched the
    // player's object off and on again, and the trigger must not take that for walking in.
    Frame(10);
    EXPECT_FALSE(prompt->IsShowing()) << "coming back from the attempt is no new entry";
    Leave();
    Enter();
    EXPECT_TRUE(prompt->IsShowing()) << "walking in again offers the prompt";
}

}  // namespace
