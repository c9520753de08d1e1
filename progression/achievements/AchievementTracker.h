// AchievementTracker: counts the game's events into the achievements of the scene's achievement
// database: creatures tamed (capture and character achievements; only while a squad manager is in
// the scene), fishing catches (fishing achievements) and duels won (dueling achievements). Counts
// only while it exists; a scene component; main thread, inside the counted event.
#pragma once

#include "engine/core/Component.h"
#include "world/fishing/FishingManager.h"

class Animal;

class AchievementTracker : public engine::MonoBehaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    void OnCreatureTamed(Animal* creature);
    void OnFishCompleted(FishingRewardType result, const FishingManager::CatchDetail& detail);
    void OnDuelCompleted(bool won);
};
