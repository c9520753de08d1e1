/*
 * Plans a walk toward a target that ends inside a circle around a fixed center, and retries when
 * no path can be set. Begin reads the target's current position, lets Destination shorten the way
 * to the leash and the stopping distance, and hands the point to the owner's navigation agent.
 * Arrival, pause and cancel actions are passed to the base job, which this class relies on for
 * everything after the path is set.
 */
#include "characters/wild/MoveToObjectRadialJob.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "ads/analytics/GameAnalytics.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/combat/HealthComponent.h"
#include "characters/helpers/AICharacter.h"
#include "characters/items/EquipmentComponent.h"
#include "characters/items/Weapon.h"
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
#include "foundation/util/CollectionRandomExtensions.h"
#include "progression/balance/GlimmoraSettings.h"
#include "progression/economy/Wallet.h"
#include "world/islands/IslandSceneManager.h"
#include "world/loot/ItemDropper.h"
#include "world/screens/ScreenRegistry.h"

using engine::Vector3;

using engine::Vector3;


// ---- MoveToObjectRadialJob ------------------------------------------------------------------

MoveToObjectRadialJob::MoveToObjectRadialJob(engine::Transform* targetTransform, Vector3 centre, float radius,
                                             float stoppingDistance, Action arrived, Action paused,
                                             Action cancelled)
    : MoveToObjectJob(targetTransform, stoppingDistance, std::move(arrived), std::move(paused),
                      std::move(cancelled)),
      center(centre),
      maxRadius(radius) {}

MoveToObjectRadialJob::MoveToObjectRadialJob(engine::Transform* targetTransform, Vector3 centre, float radius,
                                             float stoppingDistance, Vector3 offset, Action arrived,
                                             Action paused, Action cancelled)
    : MoveToObjectRadialJob(targetTransform, centre, radius, stoppingDistance, std::move(arrived),
                            std::move(paused), std::move(cancelled)) {
    // Assigned in the body because a constructor that delegates to another cannot also initialize
    // members.
    lookOffset = offset;
}

// With radius 10 and stopping 2, a target 15 units from the center gives a point 8 units out,
// while one 6 units away gives a point 4 units out.
Vector3 MoveToObjectRadialJob::Destination(Vector3 centre, Vector3 targetPosition, float radius,
                                           float stopping) {
    const float distance = Vector3::Distance(centre, targetPosition);
    // A target practically on the center has no usable direction; the zero vector avoids a
    // division by zero and makes the center itself the destination.
    const Vector3 direction = distance <= 0.00001f ? Vector3::zero : (targetPosition - centre) / distance;
    return centre + direction * (std::min(distance, radius) - stopping);
}

void MoveToObjectRadialJob::Begin() {
    AICharacterBase* character = owner.get();
    if (!character) return;
    engine::NavMeshAgent* walker = character->GetAgent();
    // Without an active agent nothing is planned and no retry is queued from here.
    if (!walker || !walker->isActiveAndEnabled()) return;
    // A target that has gone ends the job at once, and the arrived action is not called here.
    if (!target) {
        state = JobState::COMPLETED;
        return;
    }
    const Vector3 destination = Destination(center, target->position(), maxRadius, stopDistance);
    const bool onMesh = walker->isOnNavMesh();
    // The agent is asked for a path only when it stands on the mesh; either failure falls through
    // to the retry below.
    if (onMesh && walker->SetDestination(destination)) {
        pathing = true;
        // The timer restarts with each new path, so the next re-plan is counted from this one.
        repathTimer = 0;
        return;
    }
    DebugLog(onMesh ? "MoveToObjectJob Can't path to target point"
                    : "MoveToObjectJob Can't path to target point, not on navmesh");
    // The retry runs the whole of Begin again, so it checks owner, agent and target anew and uses
    // the target's latest position.
    After(1, [](Job& job) { job.Begin(); });
}
