/*
 * Detects the player's collector entering a trigger, announces it, and then shows how far the
 * taming animation has come. OnTriggerEnter resets the display and raises onEnterTamingArea, whose
 * listener is expected to start the animation. OnTriggerStay does no timing of its own: it reads
 * the local player's animator and copies its progress until isComplete is set.
 */
#include "characters/wild/TamingArea.h"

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

ENGINE_REGISTER(TamingArea, "TamingArea", engine::MonoBehaviour) {
    type.Field("areaCollider", &TamingArea::areaCollider)
        .Field("tamingParent", &TamingArea::tamingParent)
        .Field("tamingProgress", &TamingArea::tamingProgress)
        .Field("isComplete", &TamingArea::isComplete);
}

// ---- TamingArea -----------------------------------------------------------------------------

void TamingArea::Awake() {
    // An assigned collider wins; the component on the same object is only the fallback.
    if (!areaCollider) areaCollider = GetComponent<engine::Collider>();
    if (tamingParent) tamingParent->SetActive(false);
}

void TamingArea::OnTriggerEnter(engine::Collider* other) {
    // The object is recognized by its name alone, so renaming the player's collector object would
    // stop taming from starting.
    if (!other || other->gameObject()->name() != kCollectorName) return;
    if (tamingParent) tamingParent->SetActive(true);
    // The fill is cleared before the event is raised, so a listener that starts the animation
    // begins with an empty display.
    if (tamingProgress) tamingProgress->set_fillAmount(0);
    onEnterTamingArea.Raise();
}

void TamingArea::OnTriggerStay(engine::Collider* other) {
    if (!other || other->gameObject()->name() != kCollectorName || isComplete) return;
    const PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
    const engine::Animator* animator = player ? player->GetAnimator() : nullptr;
    if (!animator) return;
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    // Until the animator has really entered the "Taming" state, the time belongs to some other
    // animation and must not move the fill.
    if (!state.IsName("Taming")) return;
    // Normalized time can run past the end of a state, so 0.4 stays 0.4 while 1.03 becomes 1. The
    // clamp yields exactly 1 at the top, which makes the equality test below dependable.
    const float fill = engine::Mathf::Clamp01(state.normalizedTime);
    if (tamingProgress) tamingProgress->set_fillAmount(fill);
    if (fill == 1) isComplete = true;
}
