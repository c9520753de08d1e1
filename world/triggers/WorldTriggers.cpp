/*
 * Turns physics trigger callbacks into game actions, after filtering them by the name of the
 * collider that touched the volume. The relay raises its authored events, the rare-creature
 * trigger and the speed pad show and withdraw offers on screen objects reached through static
 * instances, and the haptics component simply plays when called. Spawn locations do not use
 * triggers: they add and remove themselves in a shared static list as they are enabled and
 * disabled, and the list is emptied for each new run.
 */
#include "world/triggers/WorldTriggers.h"

#include <algorithm>

#include "characters/character/PlayerCharacter.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "creatures/definitions/Animal.h"
#include "creatures/screens/DuelScreens.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/text/StringUtil.h"
#include "engine/time/Time.h"
#include "foundation/definitions/AdVariant.h"
#include "foundation/effects/Haptics.h"
#include "world/offers/RewardedOffers.h"

ENGINE_REGISTER(CollectorTriggerRelay, "CollectorTriggerRelay", engine::MonoBehaviour) {
    type.Field("actionEnter", &CollectorTriggerRelay::actionEnter)
        .Field("actionExit", &CollectorTriggerRelay::actionExit)
        .Field("maxFrequency", &CollectorTriggerRelay::maxFrequency);
}
ENGINE_REGISTER(RareCreatureTrigger, "RareCreatureTrigger", engine::MonoBehaviour) {
    type.Field("enemyRef", &RareCreatureTrigger::enemyRef);
}
ENGINE_REGISTER(SpeedBoostPad, "SpeedBoostPad", engine::MonoBehaviour) {}
ENGINE_REGISTER(HapticsTrigger, "HapticsTrigger", engine::MonoBehaviour) {}
ENGINE_REGISTER(SpawnerLocation, "SpawnerLocation", engine::MonoBehaviour) {}

namespace {

constexpr const char* kCollector = "Collector";

bool IsCollector(const engine::Collider* other) { return other && other->name() == kCollector; }

// Compares the lowercased name, so "COLLECTOR" passes here but not in IsCollector, which needs the
// exact spelling.
bool IsCollectorIgnoringCase(const engine::Collider* other) {
    return other && engine::StringUtil::ToLowerInvariant(other->name()) == "collector";
}

}  // namespace

// ---- CollectorTriggerRelay ------------------------------------------------------------------------

void CollectorTriggerRelay::OnTriggerEnter(engine::Collider* other) {
    if (!IsCollector(other)) return;
    const float now = engine::Time::time();
    // With maxFrequency 2 and the last time at 10, an entry at 11.5 is dropped (2 > 1.5) and one
    // at 12 passes (2 > 2 is false). A dropped entry leaves the last time unchanged, so it does
    // not prolong the wait.
    if (maxFrequency > now - lastTriggerTime) return;
    lastTriggerTime = now;
    actionEnter.Invoke();
}

void CollectorTriggerRelay::OnTriggerExit(engine::Collider* other) {
    if (!IsCollector(other)) return;
    // Leaving restarts the wait as well, so an entry soon after an exit is dropped. Exits
    // themselves are not limited, so actionExit can follow an entry that raised nothing.
    lastTriggerTime = engine::Time::time();
    actionExit.Invoke();
}

// ---- RareCreatureTrigger --------------------------------------------------------------------------

void RareCreatureTrigger::Awake() {
    shownSubscription_ = AttemptCapture::onFinishedShow.Subscribe(this, [] {});
    hiddenSubscription_ = AttemptCapture::onFinishedHide.Subscribe(this, [] {});
}

void RareCreatureTrigger::OnDestroy() {
    AttemptCapture::onFinishedShow.Unsubscribe(shownSubscription_);
    AttemptCapture::onFinishedHide.Unsubscribe(hiddenSubscription_);
}

// Read afresh at each entry, so a creature whose animal has been tamed since the last visit is no
// longer offered. An unset creature or animal counts as no offer.
bool RareCreatureTrigger::OffersCapture() const {
    const WildCreatureCharacter* creature = enemyRef.get();
    if (!creature) return false;
    const Animal* animal = const_cast<WildCreatureCharacter*>(creature)->currentAnimal.Resolve();
    return animal && !animal->IsTamed() && animal->unlockRarity == Animal::UnlockRarity::RARE;
}

void RareCreatureTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!IsCollectorIgnoringCase(other) || !OffersCapture()) return;
    AttemptCapture* offer = AttemptCapture::Instance.get();
    if (!offer) {
        engine::Debug::LogError("No capture offer is in the scene", this);
        return;
    }
    // OffersCapture has just found both the creature and its animal, so neither is checked again
    // here.
    WildCreatureCharacter* creature = enemyRef.get();
    offer->Show(creature->level, creature->currentAnimal.Resolve());
    // Set only after the offer was shown; the early returns above leave it false, and the exit
    // then does nothing.
    offered_ = true;
}

void RareCreatureTrigger::OnTriggerExit(engine::Collider* other) {
    if (!offered_ || !IsCollectorIgnoringCase(other)) return;
    offered_ = false;
    if (AttemptCapture* offer = AttemptCapture::Instance.get()) offer->Hide();
}

// ---- SpeedBoostPad --------------------------------------------------------------------------------

void SpeedBoostPad::OnTriggerEnter(engine::Collider* other) {
    if (!IsCollector(other)) return;
    UIRVButton* button = UIRVButton::instance.get();
    if (!button) {
        engine::Debug::LogError("No rewarded-video button is in the scene", this);
        return;
    }
    // The reward handler captures nothing, so it does not depend on this pad still existing when
    // the reward comes. Rewards compound: two give 1.5 * 1.5 = 2.25 times the base speed.
    button->Offer(AdVariantReference("RV_SpeedBoost"), "+Speed", [] { PlayerCharacter::MultiplyBaseSpeed(kBoostFactor); },
                  false);
}

void SpeedBoostPad::OnTriggerExit(engine::Collider* other) {
    if (!IsCollector(other)) return;
    if (UIRVButton* button = UIRVButton::instance.get()) button->Hide();
}

// ---- HapticsTrigger -------------------------------------------------------------------------------

void HapticsTrigger::PlayMediumHaptics() { Haptics::Play(HapticPreset::MediumImpact); }

// ---- SpawnerLocation ------------------------------------------------------------------------------

void SpawnerLocation::OnEnable() {
    // Removing this object before appending it keeps it in the list once and moves it to the end:
    // with A, B, C listed, enabling B again gives A, C, B. Dead references go in the same pass.
    std::erase_if(spawnerLocations, [this](const auto& entry) { return !entry || entry.get() == this; });
    spawnerLocations.emplace_back(this);
}

void SpawnerLocation::OnDisable() {
    std::erase_if(spawnerLocations, [this](const auto& entry) { return !entry || entry.get() == this; });
}

void SpawnerLocation::OnDestroy() { OnDisable(); }

const std::vector<engine::Ref<SpawnerLocation>>& SpawnerLocation::Locations() {
    // The caller gets the shared list itself, not a copy. Enabling or disabling a location while
    // looping over it changes the vector and invalidates the loop's iterators.
    std::erase_if(spawnerLocations, [](const auto& entry) { return !entry; });
    return spawnerLocations;
}

namespace {
// A new run starts without the last run's locations.
ENGINE_RUN_RESET([] { SpawnerLocation::spawnerLocations.clear(); });
}  // namespace
