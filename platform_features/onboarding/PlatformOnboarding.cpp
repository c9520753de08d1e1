/*
 * Runs a guided tour as a chain of steps and shows a separate balance hint. A cached user record
 * with a positive balance makes PlatformOnboarding try to start after a delay; it activates one
 * mandatory step, and completing a step activates the one in its nextStep. An active step lifts
 * its target to a higher sorting order and has the shared mascot bubble show its instruction.
 * PlayerPrefs keys record the tour, the steps and the hint, so that they do not repeat. A step
 * that cannot start or complete yet tries again after a delay.
 */
#include "platform_features/onboarding/PlatformOnboarding.h"

#include <any>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/data/PlatformRecords.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_features/dashboard/PlatformDashboard.h"
#include "platform_features/panels/PlatformScreenEvents.h"
#include "platform_features/popup/MessagePopup.h"

namespace {

const KorrinSDK::Data::User* UserOf(const std::any& record) {
    // The pointer form of any_cast returns null for a record of another type instead of throwing,
    // so subscribers can ignore responses that are not a user.
    return std::any_cast<KorrinSDK::Data::User>(&record);
}

// Runs `call` on the step again after the retry delay, while the step exists.
template <class Step>
void RetryLater(Step* step, void (Step::*call)()) {
    engine::Ref<Step> self(step);
    DelayedInvoker::Schedule([self, call] {
        if (self) (self.get()->*call)();
    }, OnboardingStep::kRetrySeconds, "");
}

}  // namespace

// ---- Steps ---------------------------------------------------------------------------------------

bool OnboardingStep::IsCompleted() const {
    return engine::PlayerPrefs::GetInt(CompletedKey(), 0) == 1;
}

void OnboardingStep::SetActive() {
    // Makes repeated and late calls harmless: a step that is done, going away or already active is
    // left as it is.
    if (IsCompleted() || IsDestroyPending() || isActive) return;
    if (!CanStart()) {
        RetryLater<OnboardingStep>(this, &OnboardingStep::SetActive);
        return;
    }
    if (engine::GameObject* highlighted = target.get()) {
        // A target with its own canvas has its sorting order remembered for Complete. Otherwise a
        // canvas is added, along with a raycaster so that the target can still receive clicks on
        // it.
        if (engine::Canvas* canvas = highlighted->GetComponent<engine::Canvas>()) {
            highlightCanvas = canvas;
            canvasExisted = true;
            previousSortingOrder = canvas->sortingOrder();
        } else {
            highlightCanvas = highlighted->AddComponent<engine::Canvas>();
            addedRaycaster = highlighted->AddComponent<engine::GraphicRaycaster>();
        }
    }
    onStart.Invoke();
    // Set after onStart, so the highlight order prevails over anything a handler did to the
    // canvas. The reference is tested here because a handler may also have destroyed it.
    if (highlightCanvas) {
        highlightCanvas->set_overrideSorting(true);
        highlightCanvas->set_sortingOrder(kHighlightOrder);
    }
    if (OnboardingMascotBubble* bubble = OnboardingMascotBubble::instance.get()) {
        bubble->Show(*this);
    } else {
        // A missing bubble is only logged. The step still becomes active, so the tour can go on
        // without its text.
        engine::Debug::LogError("onboarding step " + id + ": no mascot bubble in the scene");
    }
    isActive = true;
}

void OnboardingStep::Complete() {
    if (IsDestroyPending()) return;
    if (!CanComplete()) {
        RetryLater<OnboardingStep>(this, &OnboardingStep::Complete);
        return;
    }
    // The bubble is shared, so it must be hidden before the next step starts; hiding it afterwards
    // would close the text that step has just shown.
    if (OnboardingMascotBubble* bubble = OnboardingMascotBubble::instance.get()) bubble->Hide(false);
    if (OnboardingStep* next = nextStep.get()) next->SetActive();
    onComplete.Invoke();
    engine::PlayerPrefs::SetInt(CompletedKey(), 1);
    // A canvas that was there before gets its old order back. Added components are destroyed, the
    // raycaster first because it relies on the canvas, and the references are cleared.
    if (canvasExisted) {
        if (highlightCanvas) highlightCanvas->set_sortingOrder(previousSortingOrder);
    } else {
        if (addedRaycaster) engine::Object::Destroy(addedRaycaster.get());
        if (highlightCanvas) engine::Object::Destroy(highlightCanvas.get());
        addedRaycaster = nullptr;
        highlightCanvas = nullptr;
    }
}

void ClickOnboardingStep::SetActive() {
    OnboardingStep::SetActive();
    if (targetButton) targetButton->onClick.AddListener(this, [this] { Complete(); });
}

void ClickOnboardingStep::Complete() {
    OnboardingStep::Complete();
    // Runs even when the base call has only scheduled a retry, so more clicks do not start more
    // retries.
    if (targetButton) targetButton->onClick.RemoveListeners(this);
}

void TimedOnboardingStep::SetActive() {
    OnboardingStep::SetActive();
    engine::Ref<TimedOnboardingStep> self(this);
    // This step waits for no input; the timer completes it, unless the step is destroyed first.
    DelayedInvoker::Schedule([self] {
        if (self) self->Complete();
    }, shownTime, "");
}

// ---- Tour start ----------------------------------------------------------------------------------

void PlatformOnboarding::Awake() {
    KorrinSDK::PlatformApiClient::onCachedResponse.Subscribe(this, [this](const std::any& record) {
        const KorrinSDK::Data::User* user = UserOf(record);
        // Each matching response schedules its own attempt. Once one of them has started the tour,
        // the done key stops the rest.
        if (!user || user->balance <= 0 || IsDestroyPending()) return;
        engine::Ref<PlatformOnboarding> self(this);
        DelayedInvoker::Schedule([self] {
            if (self) self->TryStartOnboarding();
        }, kStartDelaySeconds, "");
    });
}

void PlatformOnboarding::OnDestroy() {
    // The subscribed callback captures this, so it must not outlive the component.
    KorrinSDK::PlatformApiClient::onCachedResponse.UnsubscribeAll(this);
}

// An attempt stopped by review mode, an open popup or a missing sign-in writes nothing, so a later
// cached response can try again.
void PlatformOnboarding::TryStartOnboarding() {
    if (engine::PlayerPrefs::GetInt(kDoneKey, 0) == 1) return;
    if (KorrinSDK::KorrinSettings::reviewMode) return;
    if (MessagePopup* popup = MessagePopup::instance(); popup && popup->PanelObject()->activeInHierarchy()) return;
    if (!KorrinSDK::PlatformAuthManager::IsLoggedInAsUser()) return;
    engine::Debug::Log("starting onboarding");
    SignedInPanel* signedIn = SignedInPanel::instance.get();
    // With the signed-in panel already open the tour skips entry 0 and begins at mandatory[1];
    // otherwise it begins at mandatory[0].
    const std::size_t first = signedIn && signedIn->PanelObject()->activeSelf() ? 1 : 0;
    // Written at the start rather than at the end, so a tour left halfway does not begin again.
    engine::PlayerPrefs::SetInt(kDoneKey, 1);
    if (first < mandatory.size() && mandatory[first]) {
        mandatory[first]->SetActive();
        PlatformScreenEvents::onScreenShown.Raise("platform tour");
    } else {
        engine::Debug::LogError("platform onboarding: no first step " + std::to_string(first) + " authored");
    }
}

// ---- Bubble --------------------------------------------------------------------------------------

void TovelTextAlign::Show() const {
    if (setup) setup->SetActive(true);
    if (anim) {
        anim->set_speed(1);
        anim->Play("Show");
    }
}

void TovelTextAlign::Idle() const {
    if (setup) setup->SetActive(false);
    if (anim) anim->Play("Idle");
}

void TovelTextAlign::Hide() const {
    if (setup) setup->SetActive(false);
    if (anim) anim->Play("Hide");
}

void OnboardingMascotBubble::Awake() {
    instance = this;
    PlatformPanel::Awake();
    // Idle switches off each layout's setup, so no text box is visible before the first step asks
    // for one.
    for (const TovelTextAlign& layout : alignments) layout.Idle();
}

void OnboardingMascotBubble::Show(const OnboardingStep& step) {
    PlatformPanel::Show(false);
    // current is an index into alignments, and a negative value means no layout has been shown.
    // Hiding must come before the search: when two steps in a row use the same layout, the reverse
    // order would leave it hidden.
    if (current >= 0 && current < static_cast<int>(alignments.size())) alignments[static_cast<std::size_t>(current)].Hide();
    for (std::size_t i = 0; i < alignments.size(); ++i) {
        const TovelTextAlign& layout = alignments[i];
        if (layout.alignment != step.textBoxAlign) continue;
        if (layout.textBox) layout.textBox->set_text(step.instruction);
        layout.Show();
        current = static_cast<int>(i);
    }
}

// ---- Balance hint --------------------------------------------------------------------------------

void BalanceOnboardingHint::Awake() {
    if (target) target->SetActive(false);
    // A hint that was already shown, or one of another type, never subscribes and just keeps its
    // target hidden.
    if (engine::PlayerPrefs::GetInt(ShownKey(), 0) == 1 || onboardingType != BalanceHintType::FIRST_EARN) return;
    KorrinSDK::PlatformApiClient::onCachedResponse.Subscribe(this, [this](const std::any& record) {
        const KorrinSDK::Data::User* user = UserOf(record);
        if (!user) return;
        // A lastBalance of -1 means no user record has been seen yet. A first record of 50 is
        // therefore only stored, a following 80 shows the hint, and a drop to 30 would not. The
        // key is read again because the subscription stays in place after the hint was shown.
        if (lastBalance != -1 && lastBalance < user->balance && engine::PlayerPrefs::GetInt(ShownKey(), 0) != 1) {
            if (target) target->SetActive(true);
            engine::PlayerPrefs::SetInt(ShownKey(), 1);
            engine::Ref<BalanceOnboardingHint> self(this);
            DelayedInvoker::Schedule([self] {
                if (self) self->Hide();
            }, static_cast<float>(shownTime), "");
        }
        // Stored for every user record, drops included, so a rise is measured against the latest
        // balance and not the highest.
        lastBalance = user->balance;
    });
}

void BalanceOnboardingHint::OnDestroy() {
    KorrinSDK::PlatformApiClient::onCachedResponse.UnsubscribeAll(this);
}

void BalanceOnboardingHint::Hide() {
    if (target) target->SetActive(false);
}

// ---- Registration --------------------------------------------------------------------------------

ENGINE_REGISTER(OnboardingStep, "OnboardingStep", engine::MonoBehaviour) {
    type.Field("id", &OnboardingStep::id)
        .Field("instruction", &OnboardingStep::instruction)
        .Field("target", &OnboardingStep::target)
        .Field("nextStep", &OnboardingStep::nextStep)
        .Field("textBoxAlign", &OnboardingStep::textBoxAlign)
        .Field("onStart", &OnboardingStep::onStart)
        .Field("onComplete", &OnboardingStep::onComplete);
}

ENGINE_REGISTER(ClickOnboardingStep, "ClickOnboardingStep", OnboardingStep) {
    type.Field("targetButton", &ClickOnboardingStep::targetButton);
}

ENGINE_REGISTER(TimedOnboardingStep, "TimedOnboardingStep", OnboardingStep) {
    type.Field("shownTime", &TimedOnboardingStep::shownTime);
}

ENGINE_REGISTER(PlatformOnboarding, "PlatformOnboarding", engine::MonoBehaviour) {
    type.Field("mandatory", &PlatformOnboarding::mandatory);
}

ENGINE_REGISTER(TovelTextAlign, "KorrinSDK.TovelTextAlign") {
    type.Field("alignment", &TovelTextAlign::alignment)
        .Field("textBox", &TovelTextAlign::textBox)
        .Field("setup", &TovelTextAlign::setup)
        .Field("anim", &TovelTextAlign::anim);
}

ENGINE_REGISTER(OnboardingMascotBubble, "OnboardingMascotBubble", PlatformPanel) {
    type.Field("alignments", &OnboardingMascotBubble::alignments);
}

ENGINE_REGISTER(BalanceOnboardingHint, "BalanceOnboardingHint", engine::MonoBehaviour) {
    type.Field("id", &BalanceOnboardingHint::id)
        .Field("target", &BalanceOnboardingHint::target)
        .Field("shownTime", &BalanceOnboardingHint::shownTime)
        .Field("onboardingType", &BalanceOnboardingHint::onboardingType);
}

namespace {
// The bubble is reached through a static reference, so it is cleared here and set again by the
// next bubble to wake.
ENGINE_RUN_RESET([] { OnboardingMascotBubble::instance = nullptr; });
}  // namespace
