// Reward flyers and currency bursts: flight counts and caps, callback order and moments, start
// spacing, invisible transfers, instanced drawing in chunks, the currency model's pose, the arc's
// sine, the unit scale, and the burst's pickups, worth and spacing.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SteppedEngineFixture.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/settings/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/render/AssetStore.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Resources.h"
#include "engine/time/Time.h"
#include "foundation/effects/CurrencyExplosion.h"
#include "foundation/effects/FXManager.h"
#include "foundation/effects/InstancedRewardFlyer.h"
#include "progression/economy/Currency.h"
#include "progression/economy/Wallet.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Moment = InstancedRewardFlyer::CallbackMoment;

// Durations turn into whole step counts without rounding trouble: 2 / kTick is 256 and 0.75 /
// kTick is 96.
constexpr float kTick = 1.0f / 128;  // exact in binary

// Two points 10 units apart, a two-sub-mesh model, and flights of 1.5 s with a cap of 10 (the
// shipped game settings).
class FlyerTest : public SteppedEngineFixture {
protected:
    void SetUp() override {
        SteppedEngineFixture::SetUp();
        // A fixed seed keeps whatever draws on the engine's random numbers the same from run to
        // run.
        engine::Random::InitState(3);
        from = GameObject::Create("From")->transform();
        to = GameObject::Create("To")->transform();
        to->set_position({10, 0, 0});
        mesh = engine::AssetStore::New<engine::Mesh>();
        mesh->set_subMeshCount(2);
        // The largest side is 2, the number the unit scale in the currency test is worked out
        // from.
        mesh->set_bounds(engine::Bounds({0, 0, 0}, {2, 1, 0.5f}));
        // One material per sub-mesh, so both sub-meshes are drawn.
        for (int i = 0; i < 2; ++i) {
            auto* material = engine::AssetStore::New<engine::Material>();
            material->set_enableInstancing(true);
            materials.emplace_back(material);
        }
        InstancedRewardFlyer::instance();  // wakes with the settings' cap
    }

    // The first callback stands for the whole transfer, the second for a single model. Both hold
    // the log by reference and write to it during later steps, so the caller's vector must outlive
    // the flights.
    void Fly(double amount, Moment moment, bool visible, std::vector<std::string>& log) {
        InstancedRewardFlyer::Fly(
            mesh, materials, {}, from, to, false, [&log] { log.push_back("all"); },
            [&log] { log.push_back("item"); }, amount, moment, visible);
    }
    // Frames of kTick until the flights are over, counting the instanced draws of this mesh.
    int RunCountingDraws(float seconds) {
        // This adds up instances over frames, so one model counts once in each frame it is drawn.
        // Callers compare the sum with zero and do not read it as a number of models. Looking at
        // sub-mesh 0 alone keeps a model with two sub-meshes from counting twice.
        int instances = 0;
        for (float t = 0; t < seconds; t += kTick) {
            Step(1, kTick);
            for (const engine::DrawRecord& draw : engine::FrameDrawLog::draws())
                if (draw.mesh.get() == mesh && draw.submeshIndex == 0) instances += draw.instanceCount;
        }
        return instances;
    }

    engine::Transform* from = nullptr;
    engine::Transform* to = nullptr;
    engine::Mesh* mesh = nullptr;
    std::vector<engine::Ref<engine::Material>> materials;
};

TEST_F(FlyerTest, EachModelCallsBackOnArrivalAndTheLastArrivalEndsTheTransfer) {
    std::vector<std::string> log;
    Fly(5, Moment::ON_FINISH, true, log);
    EXPECT_TRUE(log.empty());
    // The flights are listed as soon as the transfer is requested, before their staggered starts
    // have come.
    EXPECT_EQ(InstancedRewardFlyer::instance()->batches().at(0).flights.size(), 5u);
    // Two seconds cover the transfer: five starts 0.05 s apart put the last one at 0.2 s, and it
    // lands at 1.7 s.
    EXPECT_GT(RunCountingDraws(2), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"item", "item", "item", "item", "item", "all"}));
    EXPECT_TRUE(InstancedRewardFlyer::instance()->batches().at(0).flights.empty())
        << "ended flights are dropped";
}

TEST_F(FlyerTest, FlightCountIsTheAmountRoundedUpAndCapped) {
    struct Case {
        double amount;
        int flights;
    };
    // A fraction rounds up (2.5 gives 3) and 50 stops at the cap of 10. Zero and negative amounts
    // launch nothing and do not report the end of the transfer either.
    for (const Case& c : {Case{2.5, 3}, Case{1, 1}, Case{0, 0}, Case{-4, 0}, Case{50, 10}}) {
        std::vector<std::string> log;
        Fly(c.amount, Moment::ON_BEGIN, false, log);
        // At the cap the last flight starts at 9 × 0.0375 = 0.3375 s and ends near 1.84 s, so a
        // case is over before the next begins and before its log goes out of scope.
        Step(static_cast<int>(2 / kTick), kTick);
        const auto items = std::count(log.begin(), log.end(), "item");
        EXPECT_EQ(items, c.flights) << c.amount;
        EXPECT_EQ(std::count(log.begin(), log.end(), "all"), c.flights > 0 ? 1 : 0) << c.amount;
    }
}

TEST_F(FlyerTest, StartsAreAThirtiethOfTheFlightApartBelowTheCapAndAFortiethAtIt) {
    // 1.5 / 30 = 0.05 with nine flights, and 1.5 / 40 = 0.0375 once the count reaches the cap of
    // ten.
    EXPECT_FLOAT_EQ(InstancedRewardFlyer::Stagger(1.5f, 9, 10), 0.05f);
    EXPECT_FLOAT_EQ(InstancedRewardFlyer::Stagger(1.5f, 10, 10), 0.0375f);
    std::vector<float> starts;
    InstancedRewardFlyer::Fly(
        mesh, materials, {}, from, to, false, nullptr,
        [&starts] { starts.push_back(engine::Time::realtimeSinceStartup()); }, 3, Moment::ON_BEGIN, true);
    // Half a second is enough for starts at about 0, 0.05 and 0.1 s.
    Step(static_cast<int>(0.5f / kTick), kTick);
    ASSERT_EQ(starts.size(), 3u);
    // A start is noticed on a frame, and 0.05 s is 6.4 ticks, so the measured gap can be off by up
    // to one tick.
    EXPECT_NEAR(starts[1] - starts[0], 0.05f, kTick);
    EXPECT_NEAR(starts[2] - starts[1], 0.05f, kTick);
}

TEST_F(FlyerTest, AnInvisibleTransferDrawsNothingButKeepsTheTiming) {
    std::vector<std::string> log;
    Fly(3, Moment::ON_FINISH, false, log);
    // With no batch there is nothing to draw, yet the callbacks still arrive: three items and one
    // end make the 4 entries below.
    EXPECT_TRUE(InstancedRewardFlyer::instance()->batches().empty());
    EXPECT_EQ(RunCountingDraws(2), 0);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(FlyerTest, FlightsArcAboveTheLineAndLandOnAMovingTarget) {
    std::vector<std::string> log;
    Fly(1, Moment::ON_FINISH, true, log);
    // This refers to the flight itself, so its matrix can be read again after more steps. Ended
    // flights leave the batch, which is why both readings are taken before the 1.5 s are up.
    const InstancedRewardFlyer::Flight& flight =
        *InstancedRewardFlyer::instance()->batches().at(0).flights.at(0);
    Step(static_cast<int>(0.75f / kTick), kTick);  // half way: at the top of the arc
    // Column 3 holds the position. Half way between x = 0 and x = 10 the model should be near 5.
    const engine::Vector4 middle = flight.worldMatrix.GetColumn(3);
    EXPECT_NEAR(middle.y, 4, 0.2f) << "lifted by the settings' height";
    EXPECT_NEAR(middle.x, 5, 0.5f);
    // The target moves in mid-flight, so a flight that had fixed its end point at the start would
    // miss z = 20.
    to->set_position({0, 0, 20});
    // 0.74 / kTick is 94.72 and is cut to 94 steps. With the 96 before, that makes 190 ticks or
    // about 1.484 s, two ticks short of landing.
    Step(static_cast<int>(0.74f / kTick), kTick);
    const engine::Vector4 late = flight.worldMatrix.GetColumn(3);
    EXPECT_NEAR(late.z, 20, 0.5f) << "follows the target";
}

TEST_F(FlyerTest, MoreThanOneDrawsWorthOfModelsIsDrawnInChunksPerSubMesh) {
    std::vector<std::string> log;
    // 130 transfers of 10 make 1300 models. They share mesh and materials, so they are drawn
    // together and not transfer by transfer.
    for (int i = 0; i < 130; ++i) Fly(10, Moment::ON_FINISH, true, log);
    Step(static_cast<int>(1.0f / kTick), kTick);  // every flight has started, none has ended
    std::vector<int> counts;
    for (const engine::DrawRecord& draw : engine::FrameDrawLog::draws())
        if (draw.mesh.get() == mesh) counts.push_back(draw.instanceCount);
    // 1300 splits into 1024 and 276, once for each of the two sub-meshes. The order shows that the
    // chunks of one sub-mesh are finished before the next sub-mesh begins.
    EXPECT_EQ(counts, (std::vector<int>{1024, 276, 1024, 276}));
}

TEST_F(FlyerTest, TheCurrencyFliesItsWorldModelsFirstMeshWithItsPose) {
    // The world model carries the mesh in its filter and the materials in its renderer, and the
    // flight is expected to pick up both.
    GameObject* coin = GameObject::Create("Coin");
    coin->AddComponent<engine::MeshFilter>()->set_sharedMesh(mesh);
    auto* renderer = coin->AddComponent<engine::MeshRenderer>();
    std::vector<engine::Material*> shared{materials[0].get(), materials[1].get()};
    renderer->set_sharedMaterials(shared);
    auto* gold = engine::ScriptableObject::CreateInstance<Currency>();
    gold->type = "gold";
    gold->worldModel = coin;
    gold->worldModelScale = 2;
    // The currency has to be in the database before the reference to "gold" is used below.
    GameObject::Create("Currencies")->AddComponent<CurrencyDatabase>()->list.push_back(gold);

    FXManager::FlyCurrency(CurrencyReference("gold"), 1, from, to, false, nullptr, nullptr, Moment::ON_FINISH,
                           true);
    const InstancedRewardFlyer::Flight& flight =
        *InstancedRewardFlyer::instance()->batches().at(0).flights.at(0);
    EXPECT_EQ(flight.materials.size(), 2u);
    // 0.5 over the largest side (2), times the currency's scale 2.
    EXPECT_FLOAT_EQ(flight.modelMatrix.GetColumn(0).x, 0.5f);

    std::vector<std::string> log;
    FXManager::FlyCurrency(
        CurrencyReference("unknown"), 2, from, to, false, [&log] { log.push_back("all"); },
        [&log] { log.push_back("item"); }, Moment::ON_FINISH, true);
    Step(static_cast<int>(2 / kTick), kTick);
    // Two items and one end of transfer make 3.
    EXPECT_EQ(log.size(), 3u) << "without a model the amounts still arrive";
}

TEST(RewardFlyerMath, FastSineAndUnitScale) {
    constexpr float kPi = 3.14159265f;
    struct Case {
        float x, y;
    };
    // The last case lies beyond a full turn, so the function has to wrap its input. The tolerance
    // is wide because the sine is an approximation.
    for (const Case& c :
         {Case{0, 0}, Case{kPi / 2, 1}, Case{-kPi / 2, -1}, Case{kPi, 0}, Case{2 * kPi + kPi / 2, 1}})
        EXPECT_NEAR(InstancedRewardFlyer::FastSine(c.x), c.y, 1e-3f) << c.x;

    engine::Mesh flat;
    flat.set_bounds(engine::Bounds({0, 0, 0}, {2, 2, 0.5f}));  // x and y tie: z divides
    // 0.5 / 0.5 = 1. Dividing by the tied side of 2 would give 0.25.
    EXPECT_FLOAT_EQ(InstancedRewardFlyer::UnitScale(&flat, 0.5f).x, 1);
    engine::Mesh tall;
    tall.set_bounds(engine::Bounds({0, 0, 0}, {1, 4, 2}));
    // y is the single largest side here, so it divides: 0.5 / 4 = 0.125.
    EXPECT_FLOAT_EQ(InstancedRewardFlyer::UnitScale(&tall, 0.5f).y, 0.125f);
}

// ---- Currency bursts ------------------------------------------------------------------------

class CurrencyExplosionTest : public SteppedEngineFixture {
protected:
    void SetUp() override {
        SteppedEngineFixture::SetUp();
        GameObject::Create("Currencies")
            ->AddComponent<CurrencyDatabase>()
            ->list.push_back(engine::Resources::Load<Currency>("currencies/money"));
        GameObject* body = GameObject::Create("Player");
        // The player stays inactive until its type and collectible target are set, so activation
        // finds them filled in.
        body->SetActive(false);
        player = body->AddComponent<PlayerCharacter>();
        player->type = "player";
        player->collectibleTarget = body->transform();
        body->SetActive(true);
        coinTemplate = GameObject::Create("CoinPickup");
        // The template is left inactive, which keeps it out of the object searches below: they
        // count spawned pickups, and reach zero although the template still exists.
        coinTemplate->SetActive(false);
        auto* meta = coinTemplate->AddComponent<CurrencyMetaDataObj>();
        meta->_currencyReference = CurrencyReference("money");
        explosion = GameObject::Create("Burst")->AddComponent<CurrencyExplosion>();
        explosion->currencyPrefab = meta;
    }
    double Money() const { return player->currencies->money->Amount(); }

    PlayerCharacter* player = nullptr;
    GameObject* coinTemplate = nullptr;
    CurrencyExplosion* explosion = nullptr;
};

TEST_F(CurrencyExplosionTest, PickupsAreSpacedByTheBaseDelayLessAHundredthPerPickup) {
    struct Case {
        int count;
        float delay;
    };
    // The delay is 0.1 less 0.01 per pickup, but not below 0.01: 5 gives 0.05, 10 would give 0 and
    // is held at 0.01, as is 250, and 0 keeps the full 0.1.
    for (const Case& c : {Case{5, 0.05f}, Case{10, 0.01f}, Case{250, 0.01f}, Case{0, 0.1f}})
        EXPECT_FLOAT_EQ(explosion->DelayFor(c.count), c.delay) << c.count;
}

TEST_F(CurrencyExplosionTest, EveryPickupFliesToThePlayerAndPaysItsWorth) {
    // Three pickups worth 1 each, doubled by the multiplier, pay 6.
    player->coinMultiplier = 2;
    explosion->Explode(3, 0);
    Step(static_cast<int>(2 / kTick), kTick);
    EXPECT_DOUBLE_EQ(Money(), 6);
    EXPECT_EQ(engine::Object::FindObjectsOfType<CurrencyMetaDataObj>().size(), 0u)
        << "collected pickups are gone";
}

TEST_F(CurrencyExplosionTest, AboveAHundredExactlyAHundredPickupsShareTheCount) {
    explosion->Explode(250, 0);
    // One tick is about 0.008 s, shorter than the 0.01 s delay, so the second pickup cannot be out
    // yet.
    Step(1, kTick);
    EXPECT_EQ(engine::Object::FindObjectsOfType<CurrencyMetaDataObj>().size(), 1u) << "one pickup per delay";
    // A hundred pickups 0.01 s apart need about a second just to appear, and the rest of the time
    // lets the last ones reach the player.
    Step(static_cast<int>(3 / kTick), kTick);
    // 100 pickups of 2 or 3 whole coins: the stack would round every 2.5 up to 3 (300 in all).
    EXPECT_DOUBLE_EQ(Money(), 250);
}

}  // namespace
