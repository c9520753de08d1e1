/*
 * Redraws the profile card as user records arrive, with OnRefresh as the entry point of each view;
 * the avatar is also fed by the client's cached-response event. A changed balance reaches the
 * mascot through the static PlayAnimation, which finds its view by the shared instance set in
 * Awake. A name edit runs the other way: from the input field out through a PATCH, with the
 * outcome written back into the field.
 */
#include "platform_features/profile/ProfileCardViews.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_features/text/TextVariables.h"

using KorrinSDK::Data::User;

// ---- Avatar --------------------------------------------------------------------------------------

PlatformAvatarView::PlatformAvatarView() {
    RegisterMessage("PlayDanceSoon", [this] { PlayDanceSoon(); });
    RegisterMessage("PlayCheerSoon", [this] { PlayCheerSoon(); });
    RegisterMessage("PlayDefeatSoon", [this] { PlayDefeatSoon(); });
}

void PlatformAvatarView::Awake() {
    KorrinDataView::Awake();
    instance = this;
}

void PlatformAvatarView::Start() {
    RefreshData(GetConfig("users/me"));
}

void PlatformAvatarView::OnEnable() {
    if (loadingOverlay) loadingOverlay->SetActive(false);
    // OnEnable runs on every activation, so the flag holds the view to one subscription; without
    // it a cached user would be handled once for each time the card had been shown.
    if (!cachedUserSubscribed_) {
        KorrinSDK::PlatformApiClient::onCachedResponse.Subscribe(this, [this](const std::any& record) {
            TakeCachedUser(record);
        });
        cachedUserSubscribed_ = true;
    }
}

void PlatformAvatarView::OnDestroy() {
    // Both subscriptions (the view's own and the data view's) are this object's.
    KorrinDataView::OnDestroy();
    // Cleared only by the view it points to, so an older view destroyed after a newer one has
    // woken does not take the newer one's reference away.
    if (instance.get() == this) instance = nullptr;
}

// The event carries records of any type. The pointer form of any_cast gives null on a mismatch
// instead of throwing, so records other than a User are ignored.
void PlatformAvatarView::TakeCachedUser(const std::any& record) {
    if (const User* user = std::any_cast<User>(&record)) OnRefresh(user);
}

void PlatformAvatarView::OnRefresh(const User* /*record*/) {
    if (loadingOverlay) loadingOverlay->SetActive(false);
    SetAvatarVisible(true);
    if (incentiveAnimator) onAvatarLoaded.Raise(incentiveAnimator.get());
    if (disconnectedOverlay) disconnectedOverlay->SetActive(false);
    if (!GetComponent<engine::RawImage>()) engine::Debug::LogError("could not find raw image");
}

void PlatformAvatarView::SetAvatarVisible(bool visible) {
    if (tovelAvatar) tovelAvatar->SetActive(visible);
    if (tovelRenderPic) tovelRenderPic->SetActive(visible);
}

// Static so that other views can ask for a reaction without holding a reference; with no live view
// or no animator the request is dropped.
void PlatformAvatarView::PlayAnimation(AvatarAnimation animation) {
    PlatformAvatarView* view = instance.get();
    if (!view || !view->avatarAnimator) return;
    engine::Animator* animator = view->avatarAnimator.get();
    switch (animation) {
        case AvatarAnimation::CHEER: animator->Play("Cheer"); break;
        case AvatarAnimation::IDLE: animator->Play("Idle"); break;
        case AvatarAnimation::DANCE: animator->Play("Dance"); break;
        case AvatarAnimation::CRY:
            animator->SetTrigger("Defeat");
            animator->Play("Defeat");
            break;
    }
}

// The delayed call captures nothing and looks the instance up when it fires, so a view destroyed
// within the 0.2 s is not touched.
void PlatformAvatarView::PlayDanceSoon() {
    DelayedInvoker::Schedule([] { PlayAnimation(AvatarAnimation::DANCE); }, 0.2f, "");
}

void PlatformAvatarView::PlayCheerSoon() {
    DelayedInvoker::Schedule([] { PlayAnimation(AvatarAnimation::CHEER); }, 0.2f, "");
}

void PlatformAvatarView::PlayDefeatSoon() {
    DelayedInvoker::Schedule([] { PlayAnimation(AvatarAnimation::CRY); }, 0.2f, "");
}

// ---- Balance -------------------------------------------------------------------------------------

void BalanceText::Awake() {
    KorrinSDK::PlatformAuthManager::onLoggedOut.Subscribe(this, [this] { ShowLogIn(); });
    // The placeholder is written before the base Awake, so a refresh from that point on replaces
    // it and is not overwritten by it.
    if (balanceText) balanceText->set_text("loading...");
    KorrinDataView::Awake();
}

void BalanceText::OnDestroy() {
    KorrinSDK::PlatformAuthManager::onLoggedOut.UnsubscribeAll(this);
    KorrinDataView::OnDestroy();
}

// A record that arrives while the object is inactive starts no count, so the text is redrawn here.
// If that record took lastBalance from 100 to 250, this runs CountUp(250, 250), which shows 250
// and does not cheer.
void BalanceText::OnEnable() {
    if (currentData) OnRefresh(&*currentData);
}

void BalanceText::OnRefresh(const User* user) {
    engine::Debug::Log("Got user");
    if (!user) return;
    // The old balance is passed by value before lastBalance is overwritten below, so the running
    // count keeps its own starting point. The first record counts up from 0.
    if (gameObject()->activeInHierarchy()) StartCoroutine(CountUp(lastBalance, user->balance));
    lastBalance = user->balance;
}

void BalanceText::ShowLogIn() {
    if (balanceText) balanceText->set_text("log in!");
}

engine::Routine BalanceText::CountUp(double from, double to) {
    float elapsed = engine::Time::deltaTime();
    float t = elapsed / kCountSeconds;
    co_yield engine::WaitForEndOfFrame{};
    for (;;) {
        // Linear between the two balances: from 100 to 250 with 0.75 s elapsed, t is 0.5 and 175
        // is shown. The clamp keeps a long last frame from overshooting the target.
        const float shown = static_cast<float>(to - from) * std::clamp(t, 0.0f, 1.0f) + static_cast<float>(from);
        if (balanceText) balanceText->set_text(FloorText(shown));
        if (t >= 1) {
            // Whole parts are compared, so 10.2 to 10.9 passes quietly while 10.9 to 11.0 cheers.
            if (std::floor(from) != std::floor(to)) PlatformAvatarView::PlayAnimation(AvatarAnimation::CHEER);
            // The final text comes from the current record and not from the float used for the
            // steps, so it has the full precision of the double and includes a record that came in
            // during the count.
            if (balanceText && currentData) balanceText->set_text(FloorText(currentData->balance));
            co_return;
        }
        elapsed += engine::Time::deltaTime();
        t = elapsed / kCountSeconds;
        co_yield engine::WaitForEndOfFrame{};
    }
}

// ---- Name ----------------------------------------------------------------------------------------

void PlayerNameEditor::Start() {
    if (editNameButton) editNameButton->onClick.AddListener(this, [this] { BeginEdit(); });
    if (KorrinSDK::PlatformAuthManager::isLoggedIn && currentData) OnRefresh(&*currentData);
}

void PlayerNameEditor::OnRefresh(const User* user) {
    if (user && playerName) playerName->SetTextWithoutNotify(user->name);
}

void PlayerNameEditor::BeginEdit() {
    if (!playerName) return;
    playerName->set_interactable(true);
    playerName->ActivateInputField();
    // BeginEdit runs on every click of the edit button. Without this removal, listeners would pile
    // up and one submitted name would be sent several times.
    playerName->onSubmit.RemoveAllListeners();
    playerName->onSubmit.AddListener(this, [this](std::string name) { OnEditedName(std::move(name)); });
}

// The name is taken by value, so it lives in the coroutine and can still be shown after the wait.
// The component may be destroyed while the request is out, hence the check of self before any
// member is used.
engine::Task<void> PlayerNameEditor::OnEditedName(std::string name) {
    engine::Ref<PlayerNameEditor> self(this);
    engine::Json body{{"name", name}};
    if (playerName) playerName->SetTextWithoutNotify("updating...");
    auto result = co_await KorrinSDK::PlatformApiClient::DoPatch<User>("users/me", std::move(body));
    if (!self || !self->playerName) co_return;
    if (result.success) {
        self->playerName->SetTextWithoutNotify(name);
        co_return;
    }
    self->playerName->SetTextWithoutNotify("failed!");
    // The failure text stays for kFailedSeconds, then the name of the logged-in user returns. With
    // no current user "failed!" remains in the field.
    DelayedInvoker::Schedule([self] {
        if (!self || !self->playerName) return;
        if (const auto& user = KorrinSDK::PlatformAuthManager::currentUser) self->playerName->SetTextWithoutNotify(user->name);
    }, kFailedSeconds, "");
}

ENGINE_REGISTER(PlatformAvatarView, "PlatformAvatarView", engine::MonoBehaviour) {
    type.Field("loadingOverlay", &PlatformAvatarView::loadingOverlay)
        .Field("disconnectedOverlay", &PlatformAvatarView::disconnectedOverlay)
        .Field("incentiveAnimator", &PlatformAvatarView::incentiveAnimator)
        .Field("avatarAnimator", &PlatformAvatarView::avatarAnimator)
        .Field("tovelAvatar", &PlatformAvatarView::tovelAvatar)
        .Field("tovelRenderPic", &PlatformAvatarView::tovelRenderPic);
}

ENGINE_REGISTER(BalanceText, "BalanceText", engine::MonoBehaviour) {
    type.Field("balanceText", &BalanceText::balanceText);
}

ENGINE_REGISTER(PlayerNameEditor, "PlayerNameEditor", engine::MonoBehaviour) {
    type.Field("playerName", &PlayerNameEditor::playerName).Field("editNameButton", &PlayerNameEditor::editNameButton);
}

namespace {
// The event and the instance are static and would otherwise carry listeners and a view over from
// one run into the next.
ENGINE_RUN_RESET([] {
    PlatformAvatarView::onAvatarLoaded.Clear();
    PlatformAvatarView::instance = nullptr;
});
}  // namespace
