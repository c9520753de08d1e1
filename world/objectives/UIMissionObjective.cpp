/*
 * Shows one objective at a time and moves to the next when it completes. Start picks the first
 * incomplete one, and each onValueChanged for it leads to Refresh, which rewrites the texts from
 * the stored count. Once complete, Refresh starts CompletionAnimation, which fills the bar, heals
 * the squad and picks again.
 */
#include "world/objectives/UIMissionObjective.h"

#include <algorithm>

#include "creatures/squad/SquadManager.h"
#include "engine/time/Time.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(UIMissionObjective, "UIMissionObjective", engine::MonoBehaviour) {
    type.Field("objectiveAnimator", &UIMissionObjective::objectiveAnimator)
        .Field("missionObjective", &UIMissionObjective::missionObjective)
        .Field("spr", &UIMissionObjective::spr)
        .Field("progressTxt", &UIMissionObjective::progressTxt)
        .Field("title", &UIMissionObjective::title)
        .Field("progressSlider", &UIMissionObjective::progressSlider);
}

void UIMissionObjective::Awake() {
    // The event is static and carries the steps of every objective, so those of others are
    // filtered out here.
    valueChanged = MissionObjective::onValueChanged.Subscribe(this, [this](MissionObjective* objective) {
        if (objective && objective == current.get()) Refresh();
    });
}

void UIMissionObjective::OnDestroy() {
    // The static event outlives the box, and its handler holds a plain `this`, so it must be
    // removed before the box goes.
    MissionObjective::onValueChanged.Unsubscribe(valueChanged);
}

void UIMissionObjective::Start() {
    current = FirstIncomplete();
    if (!current) {
        Hide();
        return;
    }
    current->SetStarted(1);
    Refresh();
}

MissionObjective* UIMissionObjective::FirstIncomplete() {
    auto* registry = MissionObjectiveRegistry::instance();
    if (!registry) return nullptr;
    for (const engine::Ref<MissionObjective>& objective : registry->list)
        if (objective && !objective->IsComplete()) return objective.get();
    return nullptr;
}

// Only the alpha changes; the object stays active.
void UIMissionObjective::Hide() {
    if (missionObjective) missionObjective->set_alpha(0);
}

void UIMissionObjective::Refresh() {
    MissionObjective* objective = current.get();
    if (!objective) return;
    if (spr) spr->set_sprite(objective->missionSpr.get());
    if (title) title->set_text(objective->missionTask);
    if (progressTxt)
        progressTxt->set_text(std::to_string(objective->GetProgress()) + "/" + std::to_string(objective->target));
    if (objective->IsComplete()) {
        // Increments on an objective already complete raise onValueChanged too. The running
        // animation is then replaced by one that starts where the bar stands, so it does not jump
        // back.
        if (completion) StopCoroutine(completion);
        const float from = progressSlider ? progressSlider->value() : 0.0f;
        completion = StartCoroutine(CompletionAnimation(from, objective->GetFraction()));
    }
}

engine::Routine UIMissionObjective::CompletionAnimation(float from, float to) {
    float elapsed = 0;
    while (elapsed < kFillSeconds) {
        elapsed += engine::Time::deltaTime();
        // From 0.4 to 1, half a second in, the bar stands at 0.4 + 0.5 * 0.6 = 0.7.
        if (progressSlider)
            progressSlider->set_value(from + std::clamp(elapsed / kFillSeconds, 0.0f, 1.0f) * (to - from));
        co_yield nullptr;
    }
    if (!progressSlider || progressSlider->value() != 1.0f) co_return;
    co_yield engine::WaitForSeconds(kNextDelaySeconds);
    progressSlider->set_value(0);
    if (objectiveAnimator) objectiveAnimator->Play("Refresh");
    if (SquadManager* squad = SquadManager::instance.get()) squad->HealAllCreatures();
    // FirstIncomplete returns only incomplete objectives, so the Refresh below does not enter its
    // completion branch and stop the coroutine it is called from.
    current = FirstIncomplete();
    if (current)
        Refresh();
    else
        Hide();
}
