/*
 * Runs a wild creature from wandering through combat to its reward, knockout or removal.
 * CheckAggro picks a living squad creature as target; Chase walks toward it with a leashed job
 * whose arrival calls AttackTarget, and that either strikes or chases again. IsEngaged guards both
 * and sends the creature home when the fight is off. After death OnDeathHook chooses between
 * removal and a knockout, which opens the TamingArea and leads through StartTaming to
 * FinishTaming. The player's list of nearby enemies is shared state, so leaving range, dying and
 * destruction each take the creature out of it.
 */
#include "characters/wild/WildCreatureCharacter.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "ads/analytics/GameAnalytics.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/combat/HealthComponent.h"
#include "characters/helpers/AICharacter.h"
#include "characters/items/EquipmentComponent.h"
#include "characters/items/Weapon.h"
#include "characters/wild/MoveToObjectRadialJob.h"
#include "creatures/screens/UIAnimalTamed.h"
#include "creatures/squad/SquadFormation.h"
#include "creatures/taming/SequenceTamingGame.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "foundation/effects/CurrencyExplosion.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "progression/balance/GlimmoraSettings.h"
#include "progression/economy/Wallet.h"
#include "world/islands/IslandSceneManager.h"
#include "world/loot/ItemDropper.h"
#include "world/screens/ScreenRegistry.h"

using engine::Vector3;

using engine::Vector3;

// Lists the settings known to the type registry. Home position, wander center and wander interval
// are absent because Start works them out, and chestID is absent too.
ENGINE_REGISTER(WildCreatureCharacter, "WildCreatureCharacter", HostileAICharacter) {
    using W = WildCreatureCharacter;
    type.Field("damageFeedback", &W::damageFeedback)
        .Field("prompt", &W::prompt)
        .Field("promptText", &W::promptText)
        .Field("collectPrompt", &W::collectPrompt)
        .Field("lvlSpr", &W::lvlSpr)
        .Field("maxDistance", &W::maxDistance)
        .Field("modelPos", &W::modelPos)
        .Field("level", &W::level)
        .Field("currentAnimal", &W::currentAnimal)
        .Field("useCoinExplosion", &W::useCoinExplosion)
        .Field("coinExplosion", &W::coinExplosion)
        .Field("rareCurrencyDropChance", &W::rareCurrencyDropChance)
        .Field("treasureChestPrefab", &W::treasureChestPrefab)
        .Field("treasureChestDropChance", &W::treasureChestDropChance)
        .Field("tamingTrigger", &W::tamingTrigger)
        .Field("fightTameArea", &W::fightTameArea)
        .Field("KOParticles", &W::KOParticles)
        .Field("spinRadius", &W::spinRadius)
        .Field("spinSpeed", &W::spinSpeed)
        .Field("randomMovement", &W::randomMovement);
}

// ---- WildCreatureCharacter ------------------------------------------------------------------

void WildCreatureCharacter::Awake() {
    HostileAICharacter::Awake();
}

void WildCreatureCharacter::Start() {
    if (HealthComponent* health = Health.get())
        health->onTakeDamage.Subscribe(
            this, [this](double amount, CharacterBase* source) { OnDamaged(amount, source); });
    // Home is wherever the creature stands when Start runs, so it has to be placed before then.
    // Both the leash and the wandering are measured from this point.
    homePosition = wanderCenter = transform()->position();
    // Drawn once per creature, so neighbors do not all wander in step. The upper bound is left
    // out, giving 3, 4, 5 or 6.
    wanderInterval = static_cast<float>(engine::Random::Range(3, 7));
    if (TamingArea* area = tamingTrigger.get()) {
        area->onEnterTamingArea.Subscribe(this, [this] { StartTaming(); });
        // The trigger stays off while the creature is up, otherwise the player could tame it by
        // walking into it; OnKnockedOut turns it on.
        if (area->areaCollider) area->areaCollider->set_enabled(false);
    }
    HostileAICharacter::Start();
    if (collectPrompt) collectPrompt->SetActive(false);
    if (Weapon* weapon = EquippedWeapon()) weapon->SetLevel(level);
}

void WildCreatureCharacter::LateUpdate() {
    // Refreshed each frame, so protection ends by itself once the blocking screen closes.
    if (HealthComponent* health = Health.get()) health->isInvincible = ScreenRegistry::IsBlockingScreenOpen();
}

void WildCreatureCharacter::OnDestroy() {
    if (HealthComponent* health = Health.get()) health->onTakeDamage.UnsubscribeAll(this);
    if (TamingArea* area = tamingTrigger.get()) area->onEnterTamingArea.UnsubscribeAll(this);
    // Takes the creature off the player's list, which would otherwise keep an entry for a
    // destroyed object.
    LeavePlayer();
}

// Also sweeps out entries whose creature no longer exists. The flag is cleared even when there is
// no local player.
void WildCreatureCharacter::LeavePlayer() {
    listedWithPlayer_ = false;
    if (PlayerCharacter* player = PlayerCharacter::localPlayer.get())
        std::erase_if(player->enemyCharactersInRadius,
                      [this](const engine::Ref<WildCreatureCharacter>& entry) {
                          return !entry || entry.get() == this;
                      });
}

bool WildCreatureCharacter::CheckAggro() {
    // Wandering comes before the aggro tests, so it goes on for a creature with no weapon or no
    // player nearby.
    if (randomMovement) {
        wanderTimer += engine::Time::deltaTime();
        if (wanderTimer > wanderInterval) {
            wanderTimer = 0;
            engine::NavMeshAgent* walker = agent.get();
            // Points are drawn around the fixed center, not the current position, so repeated
            // steps cannot drift away. When the agent is off the mesh this turn is skipped and the
            // timer has already restarted.
            if (walker && walker->isActiveAndEnabled() && walker->isOnNavMesh())
                walker->SetDestination(wanderCenter + engine::Random::insideUnitSphere() * spinRadius);
        }
    }
    PlayerCharacter* player = PlayerCharacter::localPlayer.get();
    if (!EquippedWeapon() || !player || !player->squad) return false;

    const float distance = (player->transform()->position() - transform()->position()).sqrMagnitude();
    // Both sides are squared, so a radius of 5 is tested as 25. A player exactly on the edge
    // counts as far here, while IsEngaged still counts that distance as near.
    if (distance >= aggroRadius * aggroRadius || player->IsDead() || player->IsFrozen) {
        if (listedWithPlayer_) LeavePlayer();
        // Only when the player was near: a far player is told once, not every frame.
        if (isPlayerNear) {
            isPlayerNear = false;
            onPlayerFar.Raise();
        }
        return false;
    }
    // The list itself is searched, not just the flag, because the flag only says that the creature
    // may be in it.
    const bool listed =
        std::any_of(player->enemyCharactersInRadius.begin(), player->enemyCharactersInRadius.end(),
                    [this](const engine::Ref<WildCreatureCharacter>& entry) { return entry.get() == this; });
    if (IsDead()) {
        LeavePlayer();
    } else if (!listed) {
        // Only a creature that was not yet listed gets here, so onPlayerNear is raised on joining
        // the list and not on each check.
        player->enemyCharactersInRadius.emplace_back(this);
        listedWithPlayer_ = true;
        isPlayerNear = true;
        onPlayerNear.Raise();
    } else {
        listedWithPlayer_ = true;
    }

    SquadFormation::Formation* formation = player->squad->GetCurrentFormation();
    if (!formation) return false;
    // One of the living squad creatures at random, picked in two passes over the slots (counted,
    // then the drawn one found) so that the check, made every frame, builds no list.
    auto livingAt = [](const Slot& slot) -> CharacterBase* {
        const SquadFollower* follower = slot.assignedFollower.get();
        CharacterBase* character = follower ? follower->followerCharacter.get() : nullptr;
        return character && !character->IsDead() ? character : nullptr;
    };
    int living = 0;
    for (const Slot& slot : formation->slots)
        if (livingAt(slot)) ++living;
    // With no living squad creature there is nobody to fight; target keeps its earlier value.
    if (living == 0) return false;
    // With three living creatures and a draw of 1, the first living slot lowers the count to 0 and
    // the second is taken. Each successful check draws again and overwrites target.
    int pick = engine::Random::Range(0, living);
    for (const Slot& slot : formation->slots) {
        CharacterBase* character = livingAt(slot);
        // The test for a living character comes first, so empty or dead slots do not use up the
        // count.
        if (character && pick-- == 0) {
            target = character;
            break;
        }
    }
    return true;
}

// This check has side effects. A rare kind or a running taming game only answers false, while a
// missing or distant player also clears target, takes the creature off the player's list and
// raises onPlayerFar if it had been near.
bool WildCreatureCharacter::IsEngaged() {
    const Animal* kind = currentAnimal.Resolve();
    if (SequenceTamingGame::isActive || (kind && kind->unlockRarity == Animal::UnlockRarity::RARE))
        return false;
    const PlayerCharacter* player = PlayerCharacter::localPlayer.get();
    if (player && (player->transform()->position() - transform()->position()).sqrMagnitude() <=
                      aggroRadius * aggroRadius)
        return true;
    target = nullptr;
    LeavePlayer();
    if (isPlayerNear) {
        isPlayerNear = false;
        onPlayerFar.Raise();
    }
    return false;
}

// Old jobs are cleared first so that a chase cannot compete with the way back. The arrival action
// checks its reference because the creature may be destroyed on the way.
void WildCreatureCharacter::WalkHome() {
    ClearJobs();
    engine::Ref<WildCreatureCharacter> self = this;
    AddJob(std::make_shared<MoveToPointJob>(homePosition, 1,
                                            [self] {
                                                if (self) self->StartIdle();
                                            }),
           0, "");
}

void WildCreatureCharacter::Chase() {
    if (!IsEngaged()) {
        WalkHome();
        return;
    }
    if (IsDead()) return;
    ClearJobs();
    const Weapon* weapon = EquippedWeapon();
    const CharacterBase* current = target.get();
    // A chase needs a weapon, since its reach sets the stopping distance, and a target that is
    // neither dead nor frozen; otherwise the creature idles.
    if (!weapon || !current || current->IsDead() || current->IsFrozen) {
        StartIdle();
        return;
    }
    engine::Ref<WildCreatureCharacter> self = this;
    // The leash is tied to home, not to the current position. With maxDistance 10, attackDistance
    // 2 and a target 15 units from home, the walk ends 8 units out, still 7 units from the target,
    // so AttackTarget starts another chase.
    AddJob(std::make_shared<MoveToObjectRadialJob>(target->transform(), homePosition, maxDistance,
                                                   weapon->attackDistance,
                                                   [self] {
                                                       if (self) self->AttackTarget();
                                                   }),
           0, "");
}

// Checks engagement and reach again, because the target may have moved or the player may have left
// during the walk. The base attack runs only after both checks.
void WildCreatureCharacter::AttackTarget() {
    if (!IsEngaged()) {
        engine::Debug::Log("OnArriveAtTarget return", this);
        WalkHome();
        return;
    }
    ClearJobs();
    const Weapon* weapon = EquippedWeapon();
    if (const CharacterBase* current = target.get();
        current && weapon &&
        Vector3::Distance(current->transform()->position(), transform()->position()) >
            weapon->attackDistance) {
        Chase();
        return;
    }
    HostileAICharacter::AttackTarget();
}

void WildCreatureCharacter::OnDamaged(double, CharacterBase* source) {
    if (ScreenRegistry::IsBlockingScreenOpen()) return;
    if (prompt) prompt->SetActive(false);
    if (damageFeedback) damageFeedback->PlayFeedbacks();
    // Experience is for the kill alone, so a hit the creature survives stops here.
    if (!IsDead()) return;
    // The cast gives null for a missing source or one that is not an AICharacter, so such a kill
    // earns no experience. The killer's own kind is credited, scaled by this creature's level.
    if (const auto* helper = dynamic_cast<const AICharacter*>(source))
        if (Animal* kind = const_cast<AICharacter*>(helper)->currentAnimal.Resolve())
            kind->AddXpForKill(level);
}

// Calls the base version of OnDeath by name, so this path skips the energy, coins and chest that
// this class's OnDeath hands out.
void WildCreatureCharacter::Die() {
    if (!diedRaised_) {
        // Set before raising, so a listener that calls Die again cannot cause a second onDied.
        // OnDeathHook shares the flag.
        diedRaised_ = true;
        onDied.Raise();
    }
    HostileAICharacter::OnDeath();
}

void WildCreatureCharacter::OnDeath() {
    LeavePlayer();
    isPlayerNear = false;
    // Raised without looking at isPlayerNear, so listeners hear it on death even if the player was
    // already far.
    onPlayerFar.Raise();
    if (PlayerCharacter* player = PlayerCharacter::localPlayer.get())
        if (Wallet* wallet = player->currencies.get(); wallet && wallet->energy)
            wallet->energy->Add(1, false, false);
    OnEnemyCharacterDead.Raise();
    if (useCoinExplosion && coinExplosion) coinExplosion->Explode(GetCoinReward(), rareCurrencyDropChance);
    const int roll = engine::Random::Range(0, 100);
    // The roll is a whole number from 0 to 99, so a chance of 25 wins on 0 to 24, a chance of 0
    // never wins and 100 always does.
    if (treasureChestDropChance > static_cast<float>(roll)) {
        if (const TreasureChest* chestTemplate = treasureChestPrefab.get()) {
            engine::GameObject* copy = engine::Object::Instantiate(chestTemplate->gameObject());
            copy->transform()->set_position(transform()->position());
            copy->transform()->set_rotation(engine::Quaternion::identity);
            // The id is set before the copy is switched on, so it is in place when the chest
            // becomes active. An empty chestID leaves the copy with the id it came with.
            if (auto* chest = copy->GetComponent<TreasureChest>(); chest && !chestID.empty())
                chest->SetId(chestID);
            copy->SetActive(true);
        }
    }
    HostileAICharacter::OnDeath();
}

int WildCreatureCharacter::GetCoinReward() const {
    const GlimmoraSettings* settings = GlimmoraSettings::instance();
    // The cast drops the fraction, so 12.9 coins become 12; without settings the reward is 0.
    return settings ? static_cast<int>(settings->GetCoinsForLevel(level)) : 0;
}

void WildCreatureCharacter::OnDeathHook() {
    GameAnalytics::LogEnemyDefeated(currentAnimal.type);
    const Animal* kind = currentAnimal.Resolve();
    engine::Ref<WildCreatureCharacter> self = this;
    // Only a known kind that is still untamed is knocked out and left lying for the player. A
    // reference that resolves to nothing takes the removal path below.
    if (kind && !kind->IsTamed()) {
        auto knockedOut = [self] {
            if (self) self->OnKnockedOut();
        };
        // Without an animation the follow-up runs at once, so the creature can still be tamed.
        if (animation)
            animation->PlayAction("Death", 1.1f, true, knockedOut, nullptr);
        else
            knockedOut();
        return;
    }
    auto destroy = [self] {
        if (self) self->DestroySelf();
    };
    if (animation)
        animation->PlayDefault("Death", destroy, nullptr);
    else
        destroy();
    // Reached only on the removal path; a knocked-out creature returns above without raising
    // onDied here.
    if (!diedRaised_) {
        diedRaised_ = true;
        onDied.Raise();
    }
}

void WildCreatureCharacter::OnKnockedOut() {
    if (TamingArea* area = tamingTrigger.get(); area && area->areaCollider)
        area->areaCollider->set_enabled(true);
    // The setting is read before it is written below, so the first knockout shows the prompt and
    // later ones keep it hidden.
    if (collectPrompt) collectPrompt->SetActive(engine::PlayerPrefs::GetInt(kCollectOnboardedKey, 0) != 1);
    if (KOParticles) KOParticles->Play();
    engine::PlayerPrefs::SetInt(kCollectOnboardedKey, 1);
}

void WildCreatureCharacter::StartTaming() {
    GameAnalytics::LogStartEnemyTame(currentAnimal.type);
    PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
    // The player component is switched off for the length of the animation, and FinishTaming
    // switches it on again.
    if (player) player->set_enabled(false);
    if (collectPrompt) collectPrompt->SetActive(false);
    engine::Ref<WildCreatureCharacter> self = this;
    auto finish = [self] {
        if (self) self->FinishTaming();
    };
    // Plays the same "Taming" state that TamingArea reads for its fill. With no player or
    // animation, taming finishes immediately.
    if (player && player->animation)
        player->animation->PlayDefault("Taming", finish, nullptr);
    else
        finish();
}

void WildCreatureCharacter::FinishTaming() {
    // Destruction is requested at the end of this method, so a second call finds it pending and
    // cannot reward the player twice.
    if (IsDestroyPending()) return;
    Animal* kind = currentAnimal.Resolve();
    // Raised before this method shows the screen or tames the kind, so a listener can still see
    // whether the kind was new. The kind passed may be null.
    OnEnemyTamed.Raise(kind, IslandSceneManager::instance()->GetCurrentIsland());
    if (PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get()) player->set_enabled(true);
    if (UIAnimalTamed* screen = UIAnimalTamed::instance.get()) {
        screen->Show(kind, level);
    } else if (kind && !kind->IsTamed()) {
        // Without the screen the creature is still won.
        engine::Debug::LogWarning("No creature-tamed screen: the creature is tamed without it", this);
        kind->Tame(level);
    }
    GameAnalytics::LogEnemyTamed(currentAnimal.type);
    engine::Object::Destroy(gameObject());
}

void WildCreatureCharacter::DestroySelf() {
    // Skips the request when destruction is already pending, for instance after FinishTaming.
    if (!IsDestroyPending()) engine::Object::Destroy(gameObject());
}

// Changes the gear only; level, which sets coins, experience and the tamed creature's level, stays
// as it is.
void WildCreatureCharacter::SetEquipmentLevel(int newLevel) {
    if (EquipmentComponent* gear = equipment.get())
        gear->SetLevel(newLevel);
    else
        engine::Debug::LogError("no character equipment for " + gameObject()->name(), this);
}
