/*
 * Runs the chain of onboarding steps and keeps its progress in the save. Begin and Complete move a
 * step from new to running to done and raise their events with the new flag already set. The
 * manager loads the flags in Awake and subscribes Save to both events, so a transition is written
 * as it happens. Its Start then begins running steps again, picks up a broken chain and may begin
 * the first step.
 */
#include "progression/onboarding/GameOnboardingStep.h"

#include <exception>

#include "engine/diag/Debug.h"
#include "engine/text/CompositeFormat.h"
#include "foundation/save/SaveStore.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "progression/onboarding/OnboardingMessagePanel.h"

ENGINE_REGISTER(OnboardingStepReference, "Glimmora.OnboardingStepReference") {
    type.Field<OnboardingStepReference, std::string>("type", &OnboardingStepReference::type);
}
ENGINE_REGISTER(GameOnboardingStep, "Glimmora.GameOnboardingStep", Vanto::Core::BaseBehaviourType) {
    type.Field("uiMessage", &GameOnboardingStep::uiMessage)
        .Field("automaticNextStep", &GameOnboardingStep::automaticNextStep)
        .Field("nextStep", &GameOnboardingStep::nextStep)
        .Field("debug", &GameOnboardingStep::debug);
}
ENGINE_REGISTER(OnboardingManager, "Glimmora.OnboardingManager", engine::MonoBehaviour) {
    Vanto::Core::RegisterBehaviourTypeRegistryFields<OnboardingManager>(type);
    type.Field("automaticallyBeginOnboarding", &OnboardingManager::automaticallyBeginOnboarding)
        .Field("firstStep", &OnboardingManager::firstStep)
        .Field("firstStepMain", &OnboardingManager::firstStepMain);
}

// ---- Step ---------------------------------------------------------------------------------------------

void GameOnboardingStep::LoadFromJson(const engine::Json& node) {
    if (!node.is_object()) return;
    // A missing or non-boolean value leaves the flag as it was.
    if (node.contains("isStarted") && node["isStarted"].is_boolean()) isStarted = node["isStarted"].get<bool>();
    if (node.contains("isCompleted") && node["isCompleted"].is_boolean())
        isCompleted = node["isCompleted"].get<bool>();
}

engine::Json GameOnboardingStep::SaveToJson() {
    return engine::Json{{"type", type}, {"isStarted", isStarted}, {"isCompleted", isCompleted}};
}

void GameOnboardingStep::Begin(engine::Transform* target) {
    if (debug) engine::Debug::Log(engine::StringFormat("OnBoarding {0} BEGIN ({1})", type, isCompleted), this);
    if (isCompleted) return;
    // Set before the event, because the manager's handler saves from these flags inside the Raise.
    isStarted = true;
    onStarted.Raise(target);
    if (uiMessage.empty()) return;
    // The step may be destroyed during the delay, so the callback holds a Ref and looks it up
    // again.
    engine::Ref<GameOnboardingStep> self(this);
    DelayedInvoker::Schedule(
        [self] {
            if (GameOnboardingStep* step = self.get()) step->ShowMessage();
        },
        1.0f);
}

void GameOnboardingStep::Complete() {
    if (debug)
        engine::Debug::Log(engine::StringFormat("OnBoarding {0} COMPLETE ({1}) ({2})", type, isStarted, isCompleted),
                           this);
    if (!isStarted || isCompleted) return;
    // Marked done before the event: the save then records it, and a handler that calls Complete
    // again returns at the check above.
    isCompleted = true;
    onCompleted.Raise();
    // The steps share one panel, so it is hidden before the successor begins; the successor's own
    // message comes 1 second later.
    if (!uiMessage.empty())
        if (OnboardingMessagePanel* panel = OnboardingMessagePanel::instance.get()) panel->Hide();
    if (!automaticNextStep) return;
    if (GameOnboardingStep* next = nextStep.Resolve()) next->Begin(nullptr);
}

void GameOnboardingStep::ShowMessage() {
    if (OnboardingMessagePanel* panel = OnboardingMessagePanel::instance.get()) panel->Show(uiMessage, false);
}

void GameOnboardingStep::SetMessageText(const std::string& text) {
    if (text.empty()) return;
    if (OnboardingMessagePanel* panel = OnboardingMessagePanel::instance.get()) panel->SetMessage(text);
}

// ---- Manager ------------------------------------------------------------------------------------------

void OnboardingManager::Awake() {
    BehaviourTypeRegistry::Awake();
    Load();
    for (const engine::Ref<GameOnboardingStep>& entry : list) {
        GameOnboardingStep* step = entry.get();
        if (!step) continue;
        step->onStarted.Subscribe(this, [this](engine::Transform*) { Save(); });
        step->onCompleted.Subscribe(this, [this] { Save(); });
    }
}

void OnboardingManager::Start() {
    // Beginning again raises onStarted, which lets the relays set up their arrows and messages
    // anew. This pass must come before the next one: the other way round, a successor started
    // there would count as running here and begin twice.
    for (const engine::Ref<GameOnboardingStep>& entry : list)
        if (GameOnboardingStep* step = entry.get(); step && step->IsRunning()) step->Begin(nullptr);
    // A run that ended between a step's completion and its successor's start resumes at the
    // successor, which would otherwise never begin.
    for (const engine::Ref<GameOnboardingStep>& entry : list) {
        GameOnboardingStep* step = entry.get();
        if (!step || !step->isCompleted || !step->automaticNextStep) continue;
        // Example: A is done and chained to B, and B was saved as not started, so B begins now. A
        // successor already started is left alone.
        if (GameOnboardingStep* next = step->nextStep.Resolve(); next && !next->isStarted) next->Begin(nullptr);
    }
    GameOnboardingStep* first = firstStepMain.get();
    if (automaticallyBeginOnboarding && first && !first->isCompleted) first->Begin(nullptr);
}

void OnboardingManager::OnDestroy() {
    for (const engine::Ref<GameOnboardingStep>& entry : list)
        if (GameOnboardingStep* step = entry.get()) {
            // The handlers capture this as a plain pointer, so they must not outlive the manager.
            step->onStarted.UnsubscribeAll(this);
            step->onCompleted.UnsubscribeAll(this);
        }
}

void OnboardingManager::LoadFromJson(const engine::Json& node) {
    if (!node.is_array()) return;
    for (const engine::Json& element : node) {
        if (!element.is_object() || !element.contains("type") || !element["type"].is_string()) continue;
        const std::string id = element["type"].get<std::string>();
        // Matched by id, not by position, so reordering the list keeps the progress; an id with no
        // step is skipped.
        if (GameOnboardingStep* step = Vanto::Core::FindInList(list, id)) step->LoadFromJson(element);
    }
}

engine::Json OnboardingManager::ToJson() {
    engine::Json steps = engine::Json::array();
    for (const engine::Ref<GameOnboardingStep>& entry : list)
        if (GameOnboardingStep* step = entry.get()) steps.push_back(step->SaveToJson());
    return steps;
}

void OnboardingManager::Load() {
    // Catching here lets Awake go on to subscribe the steps, so later transitions are still saved.
    try {
        LoadFromJson(SaveStore::Get<engine::Json>(kSaveSection, kSaveKey, "{}"));
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Saved onboarding is corrupt; it starts anew (") + e.what() + ")", this);
    }
}

void OnboardingManager::Save() {
    SaveStore::Set(kSaveSection, kSaveKey, ToJson());
}

// Returns true without a manager or with an empty list. A step that has not started counts as
// incomplete.
bool OnboardingManager::IsOnboardingComplete() {
    auto* manager = OnboardingManager::instance();
    if (!manager) return true;
    for (const engine::Ref<GameOnboardingStep>& entry : manager->list)
        if (const GameOnboardingStep* step = entry.get(); step && !step->isCompleted) return false;
    return true;
}
