/*
 * Offers two ways to play feedback: a lookup of shared players by type, and a component that plays
 * its own feedbacks whenever its character's health reports damage, subscribed from Start until
 * OnDestroy.
 */
#include "foundation/events/GlobalFeedbackRegistry.h"

#include "characters/character/CharacterBase.h"
#include "characters/combat/HealthComponent.h"
#include "foundation/util/RecordJson.h"

FOUNDATION_RECORD_JSON(GlobalFeedbackRegistry::GlobalFeedback)

ENGINE_REGISTER(GlobalFeedbackRegistry::GlobalFeedback, "GlobalFeedbackRegistry.GlobalFeedback") {
    type.Field("type", &GlobalFeedbackRegistry::GlobalFeedback::type)
        .Field("player", &GlobalFeedbackRegistry::GlobalFeedback::player);
}
ENGINE_REGISTER(GlobalFeedbackRegistry, "GlobalFeedbackRegistry", engine::MonoBehaviour) {
    type.Field("globalFeedbacks", &GlobalFeedbackRegistry::globalFeedbacks);
}
ENGINE_REGISTER(DamageFeedback, "DamageFeedback", engine::MonoBehaviour) {
    type.Field("character", &DamageFeedback::character).Field("feedbacks", &DamageFeedback::feedbacks);
}

engine::FeedbackPlayer* GlobalFeedbackRegistry::GetPlayer(Type type) {
    GlobalFeedbackRegistry* registry = instance.get();
    if (!registry) return nullptr;
    // The first entry of the type wins, even if its player is unset; later duplicates are not
    // reached.
    for (const GlobalFeedback& entry : registry->globalFeedbacks)
        if (entry.type == type) return entry.player.get();
    return nullptr;
}

void DamageFeedback::Start() {
    if (!character || !character->Health) return;
    // The callback captures this component, so the handle is kept for OnDestroy to remove it
    // before the pointer dangles.
    subscription_ = character->Health->onTakeDamage.Subscribe(this, [this](double, CharacterBase*) {
        // Checked at each hit, so the feedbacks may be assigned or go away after Start.
        if (feedbacks) feedbacks->PlayFeedbacks();
    });
}

void DamageFeedback::OnDestroy() {
    if (character && character->Health) character->Health->onTakeDamage.Unsubscribe(subscription_);
}
