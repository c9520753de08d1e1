/*
 * Turns a walk into the spot's trigger into a filled FishingMetaData on the shared prompt, and a
 * walk out into hiding it. The reward is drawn at entry, before the player decides to fish, and
 * travels with the metadata to the fishing manager. One flag remembers whether the collector is
 * inside, so that an attempt's hiding and showing of the player does not count as a new visit.
 */
#include "world/fishing/FishingInterestPoint.h"

#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/math/Random.h"
#include "world/fishing/FishingManager.h"

ENGINE_REGISTER(FishingInterestPoint, "FishingInterestPoint", InterestPoint) {
    RegisterInterestPointFields<FishingInterestPoint>(type);
    type.Field("fishingCamera", &FishingInterestPoint::fishingCamera)
        .Field("fishingLineEnd", &FishingInterestPoint::fishingLineEnd)
        .Field("catchSpawnPoint", &FishingInterestPoint::catchSpawnPoint)
        .Field("bitePoint", &FishingInterestPoint::bitePoint)
        .Field("onCollectedParticles", &FishingInterestPoint::onCollectedParticles)
        .Field("incentiveParticles", &FishingInterestPoint::incentiveParticles)
        .Field("animalRewards", &FishingInterestPoint::animalRewards)
        .Field("coinRewards", &FishingInterestPoint::coinRewards);
}

std::shared_ptr<const FishingReward> FishingInterestPoint::PickReward() const {
    // The onboarded flag is set when an attempt starts from the prompt, so until then every entry
    // offers the same first creature.
    if (!UIFishPrompt::IsFishingOnboarded() && !animalRewards.empty())
        return std::make_shared<AnimalReward>(animalRewards.front());
    const size_t total = animalRewards.size() + coinRewards.size();
    if (total == 0) return std::make_shared<NoFishingReward>();
    // One draw covers both lists, creatures first. With 2 creatures and 3 coin entries the index
    // runs from 0 to 4, and index 3 is coin entry 1. The lookup depends on the draw staying below
    // total.
    const auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(total)));
    if (index < animalRewards.size()) return std::make_shared<AnimalReward>(animalRewards[index]);
    return std::make_shared<CoinReward>(coinRewards[index - animalRewards.size()]);
}

void FishingInterestPoint::OnTriggerEnter(engine::Collider* other) {
    if (!IsCollector(other)) return;
    // The player hidden for an attempt and shown again at its end never left: the catch it
    // brings (a creature's capture offer, the coins) stays uncovered until a real entry.
    const bool cameBack = collectorInside_;
    collectorInside_ = true;
    if (cameBack) return;
    UIFishPrompt* prompt = UIFishPrompt::instance.get();
    if (!prompt) {
        engine::Debug::LogError("Fishing spot: no fishing prompt in the scene", this);
        return;
    }
    // The prompt holds a single set of metadata, so each entry overwrites the last one. It has to
    // be complete before Show lets the player start.
    FishingMetaData& data = prompt->metaData;
    data.reward = PickReward();
    // Taken at entry, while the normal camera is still the main one; the manager switches this
    // camera's rig off for the attempt and back on afterwards.
    data.originalCamera = engine::Camera::main();
    data.fishingCamera = fishingCamera;
    data.fishingLineEnd = fishingLineEnd;
    data.catchSpawnPoint = catchSpawnPoint;
    data.bitePoint = bitePoint;
    data.incentiveParticles = incentiveParticles;
    data.onCompleteParticles = onCollectedParticles;
    prompt->Show();
}

void FishingInterestPoint::OnTriggerExit(engine::Collider* other) {
    if (!IsCollector(other)) return;
    // Hidden for the attempt is not walking out.
    const FishingManager* manager = FishingManager::instance();
    if (!manager || !manager->IsBusy()) collectorInside_ = false;
    if (UIFishPrompt* prompt = UIFishPrompt::instance.get()) prompt->Hide();
}
