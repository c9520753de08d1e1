// FishingInterestPoint: a fishing spot at the water's edge. When the player's collector walks in,
// the spot picks this visit's catch (a new player's first visit always offers the first creature
// of its list), hands the fishing prompt everything the attempt needs and shows it; walking out
// hides the prompt. The player hidden for an attempt and shown again at its end never left: it
// is offered the prompt again only once it walked out and in. Entry replaces the interest
// point's entry steps (no sound, no arrow clearing, no hook); the wake and start steps stay.
// A scene component; main thread.
#pragma once

#include <memory>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "world/fishing/FishingReward.h"
#include "world/interest/InterestPoint.h"

class FishingInterestPoint : public InterestPoint {
public:
    void OnTriggerExit(engine::Collider* other) override;
    void OnTriggerEnter(engine::Collider* other) override;

    // A copy of the chosen reward: the first creature until the fishing onboarding is done, then
    // any creature or coin entry with equal chance, or nothing when both lists are empty.
    std::shared_ptr<const FishingReward> PickReward() const;
    const std::vector<AnimalReward>& GetAnimalRewards() const { return animalRewards; }

    engine::Ref<engine::Camera> fishingCamera;
    engine::Ref<engine::Transform> fishingLineEnd;
    engine::Ref<engine::Transform> catchSpawnPoint;
    engine::Ref<engine::Transform> bitePoint;
    engine::Ref<engine::ParticleSystem> onCollectedParticles;
    engine::Ref<engine::GameObject> incentiveParticles;
    std::vector<AnimalReward> animalRewards;
    std::vector<CoinReward> coinRewards;

private:
    bool collectorInside_ = false;  // entered and not left since
};
