/*
 * Connects a step's events to the work that completes it. The base relay finds the step on its own
 * object and subscribes to its start and completion. The counting relays also listen to the local
 * player's inventory, add up matching amounts and call Complete when the total is reached. The
 * reaching relay leaves the distance test to a condition given to the helper arrow. Callbacks that
 * may run late hold Refs and check them before use.
 */
#include "progression/onboarding/OnboardingStepRelays.h"

#include "characters/character/CharacterBase.h"
#include "foundation/placement/HelperArrow.h"
#include "production/inventory/ResourceInventory.h"
#include "progression/onboarding/GameOnboardingStep.h"
#include "progression/onboarding/OnboardingMessagePanel.h"

ENGINE_REGISTER(OnboardingStepMessageRelay, "Glimmora.OnboardingStepMessageRelay", engine::MonoBehaviour) {}
ENGINE_REGISTER(ResourceCountStep, "Glimmora.ResourceCountStep", OnboardingStepMessageRelay) {
    type.Field("resource", &ResourceCountStep::resource)
        .Field("amountRequired", &ResourceCountStep::amountRequired)
        .Field("target", &ResourceCountStep::target);
}
ENGINE_REGISTER(CollectResourceStep, "Glimmora.CollectResourceStep", ResourceCountStep) {}
ENGINE_REGISTER(DepositResourceStep, "Glimmora.DepositResourceStep", ResourceCountStep) {}
ENGINE_REGISTER(ReachTargetStep, "Glimmora.ReachTargetStep", OnboardingStepMessageRelay) {
    type.Field("target", &ReachTargetStep::target).Field("distanceTolerance", &ReachTargetStep::distanceTolerance);
}

// ---- Message relay ------------------------------------------------------------------------------------

void OnboardingStepMessageRelay::Awake() {
    step = GetComponent<GameOnboardingStep>();
    GameOnboardingStep* own = step.get();
    // Without a step nothing is subscribed, and the later handlers return on the same null check.
    if (!own) return;
    own->onStarted.Subscribe(this, [this](engine::Transform* begun) { OnStepStarted(begun); });
    own->onCompleted.Subscribe(this, [this] { OnStepCompleted(); });
}

void OnboardingStepMessageRelay::OnDestroy() {
    if (GameOnboardingStep* own = step.get()) {
        own->onStarted.UnsubscribeAll(this);
        own->onCompleted.UnsubscribeAll(this);
    }
}

void OnboardingStepMessageRelay::OnStepStarted(engine::Transform*) {
    ShowStepMessage();
}

void OnboardingStepMessageRelay::ShowStepMessage(const std::string& text) {
    GameOnboardingStep* own = step.get();
    // A done step has already hidden the panel, so a late change must not write to it.
    if (!own || own->isCompleted) return;
    own->SetMessageText(text.empty() ? own->uiMessage : text);
    if (OnboardingMessagePanel* panel = OnboardingMessagePanel::instance.get()) panel->SetProgress(GetProgress());
}

// ---- Backpack counting --------------------------------------------------------------------------------

void ResourceCountStep::Awake() {
    OnboardingStepMessageRelay::Awake();
    // The player may become ready after this relay is destroyed, so the callback checks a Ref
    // instead of using this.
    engine::Ref<ResourceCountStep> self(this);
    PlayerCharacterBase::WhenLocalPlayerReady([self] {
        ResourceCountStep* relay = self.get();
        PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
        if (!relay || !player || !player->inventory) return;
        // Kept as a weak pointer: the relay does not prolong the inventory's life, and OnDestroy
        // can tell whether there is still something to unsubscribe from.
        relay->watched_ = player->inventory;
        relay->Watch(*player->inventory);
    });
}

void ResourceCountStep::OnDestroy() {
    OnboardingStepMessageRelay::OnDestroy();
    // Unwatch is pure virtual in this class, so it belongs in OnDestroy; a destructor here could
    // no longer reach the derived override.
    if (std::shared_ptr<ResourceInventory> inventory = watched_.lock()) Unwatch(*inventory);
}

void ResourceCountStep::OnStepStarted(engine::Transform* begun) {
    OnboardingStepMessageRelay::OnStepStarted(begun);
    GameOnboardingStep* own = step.get();
    // This is the component's own target, not the transform sent with the event. Without one the
    // message is still shown, but no arrow.
    if (!target || !own) return;
    engine::Ref<GameOnboardingStep> watchedStep(own);
    HelperArrow::Show(
        own->type, target.get(),
        [watchedStep] {
            const GameOnboardingStep* alive = watchedStep.get();
            // True once the step is done or destroyed, so the condition never waits on a step that
            // is gone.
            return !alive || alive->isCompleted;
        },
        std::nullopt, nullptr);
}

float ResourceCountStep::GetProgress() const {
    // Counting 2 of 5 gives 0.4. A required amount of 0 gives a full bar and avoids the division.
    return amountRequired != 0 ? static_cast<float>(counted / amountRequired) : 1.0f;
}

bool ResourceCountStep::Counts(const ResourceReference& stackResource) const {
    const GameOnboardingStep* own = step.get();
    // Completion is not checked here: later changes still raise the count, but ShowStepMessage and
    // Complete both ignore a done step.
    return own && own->isStarted && stackResource.type == resource.type;
}

void ResourceCountStep::CompleteWhenDone() {
    // An overshoot also completes: 4 and then 3 against a required 5 makes 7.
    if (amountRequired <= counted)
        if (GameOnboardingStep* own = step.get()) own->Complete();
}

void CollectResourceStep::Watch(ResourceInventory& inventory) {
    inventory.onItemAdded.Subscribe(this, [this](ResourceInventoryItem added) {
        if (!Counts(added.resource)) return;
        ShowStepMessage();  // the bar shows what was collected before this addition
        counted += added.amount;
        CompleteWhenDone();
    });
}

void CollectResourceStep::Unwatch(ResourceInventory& inventory) {
    inventory.onItemAdded.UnsubscribeAll(this);
}

void DepositResourceStep::Watch(ResourceInventory& inventory) {
    inventory.onItemRemoved.Subscribe(this, [this](ResourceTransfer removed) {
        if (!Counts(removed.resource)) return;
        // Added before the message, so the bar includes this removal: with 5 required, removing 2
        // shows 0.4.
        counted += removed.amount;
        ShowStepMessage();
        CompleteWhenDone();
    });
}

void DepositResourceStep::Unwatch(ResourceInventory& inventory) {
    inventory.onItemRemoved.UnsubscribeAll(this);
}

// ---- Reach a target -----------------------------------------------------------------------------------

void ReachTargetStep::OnStepStarted(engine::Transform*) {
    // The base handler is not called, so the text comes from the step's own delayed message.
    GameOnboardingStep* own = step.get();
    if (!own || !target) return;
    engine::Ref<engine::Transform> goal = target;
    const float tolerance = distanceTolerance;
    engine::Ref<GameOnboardingStep> self(own);
    HelperArrow::Show(
        own->type, target.get(),
        [goal, tolerance] {
            const PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
            const engine::Transform* place = goal.get();
            // A missing player or target counts as not reached. The comparison is strict: at a
            // tolerance of 2, a distance of exactly 2 is not enough.
            return player && place &&
                   engine::Vector3::Distance(player->transform()->position(), place->position()) < tolerance;
        },
        std::nullopt,
        [self] {
            if (GameOnboardingStep* alive = self.get()) alive->Complete();
        });
}
