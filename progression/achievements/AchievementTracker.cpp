/*
 * Routes taming, fishing and duel events to the achievements they advance. Each handler builds a
 * predicate for one achievement kind; Select gathers the matches from the database and
 * IncrementEvery then increments them, which saves the counters and may raise the ready event. The
 * tracker keeps no state of its own, and its subscriptions last from Awake to OnDestroy.
 */
#include "progression/achievements/AchievementTracker.h"

#include <vector>

#include "creatures/definitions/Animal.h"
#include "creatures/duel/DuelState.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/TypeRegistry.h"
#include "progression/achievements/Achievement.h"

ENGINE_REGISTER(AchievementTracker, "Glimmora.AchievementTracker", engine::MonoBehaviour) {}

namespace {
// The database's achievements of kind T that `counts` selects, in list order. Selected before
// counting, so a listener of the ready event cannot change what this event counts.
template <class T, class Pred>
std::vector<T*> Select(Pred counts) {
    std::vector<T*> selected;
    auto* database = AchievementDatabase::instance();
    // Without a database the selection is empty, so the event passes uncounted.
    if (!database) return selected;
    // The cast gives null for empty entries and for other kinds, and the predicate runs only on a
    // non-null result.
    for (const engine::Ref<Achievement>& entry : database->list)
        if (auto* achievement = dynamic_cast<T*>(entry.get()); achievement && counts(*achievement))
            selected.push_back(achievement);
    return selected;
}

template <class T, class Pred>
void IncrementEvery(Pred counts) {
    for (T* achievement : Select<T>(counts)) achievement->Increment();
}

// Two distinct Animal objects with the same type id count as the same creature. A null on either
// side gives no match, so an achievement without a creature is not advanced by an event without
// one.
bool SameCreature(const Animal* a, const Animal* b) {
    return a && b && (a == b || a->type == b->type);
}
}  // namespace

void AchievementTracker::Awake() {
    // Subscribed with this as the owner, which is the key OnDestroy uses to remove the handlers.
    Animal::onEnemyTamed.Subscribe(this, [this](Animal* creature) { OnCreatureTamed(creature); });
    FishingManager::onFishCompleted.Subscribe(
        this, [this](FishingRewardType result, const FishingManager::CatchDetail& detail) {
            OnFishCompleted(result, detail);
        });
    DuelState::onDuelCompleted.Subscribe(this, [this](bool won) { OnDuelCompleted(won); });
}

void AchievementTracker::OnDestroy() {
    // The handlers capture a bare this, so they must be gone before the tracker is.
    Animal::onEnemyTamed.UnsubscribeAll(this);
    FishingManager::onFishCompleted.UnsubscribeAll(this);
    DuelState::onDuelCompleted.UnsubscribeAll(this);
}

void AchievementTracker::OnCreatureTamed(Animal* creature) {
    if (!SquadManager::instance) return;
    // One taming can count twice over: for each capture achievement, and for the character
    // achievements that name this creature.
    IncrementEvery<CaptureAchievement>([](const CaptureAchievement&) { return true; });
    IncrementEvery<CharacterAchievement>([creature](const CharacterAchievement& achievement) {
        return SameCreature(achievement.glimmoraToCapture.get(), creature);
    });
}

void AchievementTracker::OnFishCompleted(FishingRewardType result, const FishingManager::CatchDetail& detail) {
    switch (result) {
        case FishingRewardType::COINS: {
            // get_if returns null when the detail holds another alternative than the result
            // promises; such an event is ignored.
            const int* coins = std::get_if<int>(&detail);
            if (!coins) return;
            IncrementEvery<FishingAchievement>([coins](const FishingAchievement& achievement) {
                // An exact match, not a minimum: a goal of 50 is advanced by a catch of 50 and not
                // by 60. Both sides are widened to double because a float cannot hold every int:
                // 16777217 would round to 16777216 and match the wrong goal.
                return static_cast<double>(achievement.amountOfGoldToFind) == static_cast<double>(*coins);
            });
            return;
        }
        case FishingRewardType::ANIMAL: {
            // Points at the Animal pointer inside the detail. That inner pointer may itself be
            // null, which SameCreature treats as no match.
            Animal* const* caught = std::get_if<Animal*>(&detail);
            if (!caught) return;
            IncrementEvery<FishingAchievement>([caught](const FishingAchievement& achievement) {
                return SameCreature(achievement.glimmoraToFind.get(), *caught);
            });
            return;
        }
        case FishingRewardType::NOTHING: return;
    }
}

void AchievementTracker::OnDuelCompleted(bool won) {
    // Lost duels leave the counters as they are; there is no reset.
    if (!won) return;
    IncrementEvery<DuelingAchievement>([](const DuelingAchievement&) { return true; });
}
