#include "app/host/AdventureStory.h"

#include <cmath>
#include <string>
#include <variant>

#include "app/host/GameEventLog.h"
#include "creatures/definitions/Animal.h"
#include "creatures/eggs/EggHatch.h"
#include "world/fishing/FishingManager.h"

namespace {

std::string CreatureName(const Animal* animal) { return animal ? animal->type : std::string("a creature"); }

std::string Catch(FishingRewardType kind, const FishingManager::CatchDetail& detail) {
    if (kind == FishingRewardType::COINS && std::holds_alternative<int>(detail))
        return std::to_string(std::get<int>(detail)) + " coins";
    if (kind == FishingRewardType::ANIMAL && std::holds_alternative<Animal*>(detail))
        return CreatureName(std::get<Animal*>(detail));
    return "nothing";
}

}  // namespace

void AdventureStory::Attach() {
    Detach();
    fished_ = FishingManager::onFishCompleted.Subscribe(
        [this](FishingRewardType kind, const FishingManager::CatchDetail& detail) {
            log_.Note("fish caught: " + Catch(kind, detail));
        });
    eggHatching_ = EggHatch::onEggStartedHatching.Subscribe([this](EggHatch* egg) {
        if (!egg) return;
        const std::string inside = egg->containsAnimal && egg->unlockAnimal
                                       ? CreatureName(egg->unlockAnimal.get()) + " lv " + std::to_string(egg->animalUnlockLevel)
                                       : std::string("an empty egg");
        log_.Note("egg hatching: " + inside + " in " + std::to_string(std::lround(egg->_hatchDuration)) + " s");
    });
    attached_ = true;
}

void AdventureStory::Detach() {
    if (!attached_) return;
    FishingManager::onFishCompleted.Unsubscribe(fished_);
    EggHatch::onEggStartedHatching.Unsubscribe(eggHatching_);
    fished_ = eggHatching_ = 0;
    attached_ = false;
}
