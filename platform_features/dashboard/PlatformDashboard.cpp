/*
 * Runs the dashboard and its parts: the button that leads to sign-in or to the profile, the gems
 * that fly when the balance grows, the avatar's idle animation, the tabs and a grid scaler. Login
 * and logout events rewire the one dashboard button. Remote flags decide what is visible: an
 * element is hidden first, and a flag that has not arrived is asked for again on a timer. The
 * avatar controller raises a static event when it plays its animation, and the dashboard answers
 * on the profile box. Delayed callbacks hold Refs, since their object may be destroyed before they
 * run.
 */
#include "platform_features/dashboard/PlatformDashboard.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/ObjectFind.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/math/Random.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/save/SecurePrefs.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/connectivity/ConnectionChecker.h"
#include "platform_client/login/LoginScreen.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_features/community/CommunityMissionsPanel.h"
#include "platform_features/panels/PlatformScreenEvents.h"
#include "platform_features/panels/RemoteFlags.h"
#include "platform_features/popup/MessagePopup.h"
#include "platform_features/profile/ProfileCardViews.h"

using KorrinSDK::PlatformAuthManager;

namespace {

// The dashboard that woke last; instance() hands it out and OnDestroy clears it.
engine::Ref<PlatformDashboard> current;

constexpr float kFlagRetrySeconds = 3;
constexpr float kReviewRetrySeconds = 1;

// Accepts null, so optional scene objects and the result of ObjectOf can be passed without a test.
void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

engine::GameObject* ObjectOf(const engine::Ref<engine::Button>& button) {
    return button ? button->gameObject() : nullptr;
}

}  // namespace

// ---- Dashboard -----------------------------------------------------------------------------------

PlatformDashboard* PlatformDashboard::instance() {
    return current.get();
}

// Reads 0 when nothing has been stored, so the first refresh treats the player's whole balance as
// a gain; kMaxGems limits the gems that follow.
float PlatformDashboard::GetLastBalance() {
    return SecurePrefs::GetFloat(kLastBalanceKey, 0);
}

void PlatformDashboard::SetLastBalance(float balance) {
    SecurePrefs::SetFloat(kLastBalanceKey, balance);
}

PlatformDashboard::PlatformDashboard() {
    RegisterMessage("OnClickDashboardView", [this] { OnClickDashboardView(); });
}

// Goes through the button's own click event instead of opening a panel, so the message leads
// wherever the button leads at that moment: to sign-in or to the profile.
void PlatformDashboard::OnClickDashboardView() {
    PlatformScreenEvents::onScreenShown.Raise("dashboard");
    if (dashboardViewButton) dashboardViewButton->onClick.Invoke();
}

void PlatformDashboard::Awake() {
    current = this;
    // Both calls hide their object at once and show it only after the flag has been read.
    ApplyShowUiFlag();
    ApplyShowDiscordFlag();
    PlatformAuthManager::onLoggedOut.Subscribe(this, [this] { SetButtonToLogin(); });
    PlatformAuthManager::onLoggedIn.Subscribe(this, [this] { SetButtonToSignedIn(); });
    KorrinUIDashboardAvatarController::onPlayingIncentive.Subscribe(this, [this] { PlayProfileIncentive(); });
    if (discordButton) {
        discordButton->onClick.AddListener(this, [] {
            // Looked up on each click, so a missions panel that woke after the dashboard is found
            // too.
            if (CommunityMissionsPanel* missions = CommunityMissionsPanel::instance.get()) missions->Show(false);
        });
    }
    if (dashboardViewButton) dashboardViewButton->onClick.AddListener(this, [this] { OpenSignedInPanel(); });
    KorrinPanel::Awake();
}

void PlatformDashboard::Start() {
    if (!PlatformAuthManager::isLoggedIn) {
        // Until a sign-in succeeds (onLoggedIn turns it back), the button leads to the login
        // screen rather than to a signed-in panel that would refuse to open.
        SetButtonToLogin();
        // Called after the button is wired to the login, so that a success, however quickly it is
        // reported, is the last to set the button.
        PlatformAuthManager::LoginUser();
    }
    isHidden = false;
}

// These events belong to other classes and outlive this object, while their handlers capture it; a
// subscription left behind would call into a destroyed dashboard.
void PlatformDashboard::OnDestroy() {
    PlatformAuthManager::onLoggedOut.UnsubscribeAll(this);
    PlatformAuthManager::onLoggedIn.UnsubscribeAll(this);
    KorrinUIDashboardAvatarController::onPlayingIncentive.UnsubscribeAll(this);
    KorrinPanel::OnDestroy();
    // A newer dashboard may already have replaced this one, and its entry must stay.
    if (current.get() == this) current = nullptr;
}

void PlatformDashboard::OpenSignedInPanel() {
    if (SignedInPanel* signedIn = SignedInPanel::instance.get()) signedIn->Show(true);
}

void PlatformDashboard::Show(bool instant) {
    ApplyShowUiFlag();
    ApplyShowDiscordFlag();
    KorrinPanel::Show(instant);
}

// Clears the button before adding the new action, so it has one destination at a time. This also
// drops listeners that other code has put on the button.
void PlatformDashboard::SetButtonToSignedIn() {
    if (!dashboardViewButton) return;
    dashboardViewButton->onClick.RemoveAllListeners();
    dashboardViewButton->onClick.AddListener(this, [this] { OpenSignedInPanel(); });
}

// Counterpart of SetButtonToSignedIn, used at start without a login and after each logout.
void PlatformDashboard::SetButtonToLogin() {
    if (!dashboardViewButton) return;
    dashboardViewButton->onClick.RemoveAllListeners();
    dashboardViewButton->onClick.AddListener(this, [this] { ShowSignInPath(); });
}

void PlatformDashboard::ShowSignInPath() {
    // A scene without a login screen still shows the way to sign in: the sign-in prompt, or,
    // while the platform cannot be reached, the offline notice whose button retries.
    if (KorrinSDK::LoginScreen* login = KorrinSDK::LoginScreen::instance()) {
        login->Show(false);
    } else if (KorrinSDK::ConnectionChecker::IsServerReachable()) {
        PlatformSignInPath::ShowPrompt();
    } else {
        // The scene is searched only while no notice is held, not on every click.
        if (!offlineNotice_) offlineNotice_ = engine::Object::FindObjectOfType<OfflineNotice>(true);
        if (OfflineNotice* notice = offlineNotice_.get()) notice->ShowNotice();
    }
}

void PlatformDashboard::PlayProfileIncentive() {
    if (profileBox) profileBox->Play("ShowIncentive", 0);
}

void PlatformDashboard::ApplyShowUiFlag() {
    // Hidden until the flag is known, so the panel does not flash up for a player who should not
    // see it.
    SetActive(PanelObject(), false);
    auto [found, value] = PlatformRemoteFlags::Read("SHOW_KORRIN_UI");
    if (!found) {
        // Tries again after kFlagRetrySeconds; each attempt schedules the next until the flag is
        // found or the dashboard is gone.
        engine::Ref<PlatformDashboard> self(this);
        DelayedInvoker::Schedule([self] {
            if (self) self->ApplyShowUiFlag();
        }, kFlagRetrySeconds, "");
        return;
    }
    ApplyReviewMode();
    // Both conditions must hold: a true flag does not bring up a dashboard that is marked hidden.
    SetActive(PanelObject(), PlatformRemoteFlags::ReadsTrue(value) && !isHidden);
}

// Handles the chat button the way ApplyShowUiFlag handles the panel, with a flag and a retry of
// its own.
void PlatformDashboard::ApplyShowDiscordFlag() {
    SetActive(ObjectOf(discordButton), false);
    auto [found, value] = PlatformRemoteFlags::Read("SHOW_DISCORD_UI");
    if (!found) {
        engine::Ref<PlatformDashboard> self(this);
        DelayedInvoker::Schedule([self] {
            if (self) self->ApplyShowDiscordFlag();
        }, kFlagRetrySeconds, "");
        return;
    }
    SetActive(ObjectOf(discordButton), PlatformRemoteFlags::ReadsTrue(value) && !isHidden);
    // Runs after the button is set, so that review mode can hide what the flag has just shown.
    ApplyReviewMode();
}

// Hides the panel and the chat button when the app's version reaches the one in the flag. It only
// ever hides; a flag that is found but does not apply changes nothing and ends the retries.
void PlatformDashboard::ApplyReviewMode() {
    if (PlatformRemoteFlags::IsReady()) {
        auto [found, value] = PlatformRemoteFlags::Read("REVIEW_MODE");
        if (found) {
            // A value that cannot be compared with the app's version gives no answer and counts as
            // not reached, so everything stays as it is.
            if (PlatformRemoteFlags::AppIsAtLeast(value).value_or(false)) {
                SetActive(PanelObject(), false);
                SetActive(ObjectOf(discordButton), false);
            }
            return;
        }
    }
    // Reached when the flags are not ready or lack this entry; asks again after
    // kReviewRetrySeconds.
    engine::Ref<PlatformDashboard> self(this);
    DelayedInvoker::Schedule([self] {
        if (self) self->ApplyReviewMode();
    }, kReviewRetrySeconds, "");
}

void PlatformDashboard::OnPanelRefresh(const KorrinSDK::Data::User* user) {
    if (!user) return;
    // With 10.5 stored and a balance of 13.25 the gain is 2.75, rounded down to 2: two gems fly
    // and 13.25 becomes the stored balance.
    const float gained = std::floor(static_cast<float>(user->balance) - GetLastBalance());
    // A gain below 1 returns without storing, so small gains add up over several refreshes until
    // they make a whole gem. Written as a negation, the test also turns away a gain that is not a
    // number.
    if (!(gained >= 1)) return;
    engine::Vector3 start = engine::Vector3::zero;
    // The gems start ten units in front of the camera, or at the origin when there is no main
    // camera.
    if (engine::Camera* camera = engine::Camera::main()) {
        engine::Transform* eye = camera->transform();
        start = eye->position() + eye->forward() * 10.0f;
    }
    // The limit is applied while the gain is still a float, because converting a float too large
    // for an int is undefined.
    SpawnGems(start, static_cast<int>(std::min<float>(gained, kMaxGems)));
    SetLastBalance(static_cast<float>(user->balance));
}

// Does nothing while the panel is hidden. The caller stores the new balance all the same, so those
// gems are not made up for later.
void PlatformDashboard::SpawnGems(engine::Vector3 start, int count) {
    engine::GameObject* shown = PanelObject();
    if (!shown || !shown->activeInHierarchy()) return;
    engine::Ref<PlatformDashboard> self(this);
    for (int i = 0; i < count; ++i) {
        // Staggers the gems by a tenth of a second: with three, they appear after 0, 0.1 and 0.2
        // seconds.
        DelayedInvoker::Schedule([self, start] {
            if (self) self->SpawnGem(start);
        }, 0.1f * static_cast<float>(i), "");
    }
}

void PlatformDashboard::SpawnGem(engine::Vector3 start) {
    if (!gemUI) return;
    engine::GameObject* gem = engine::Object::Instantiate(gemUI.get(), transform());
    // Gives a gem made from a plain object the rectangle that UI layout works with.
    if (!engine::RectTransform::Of(gem->transform())) gem->AddComponent<engine::RectTransform>();
    gem->SetActive(true);
    // Scatters the gems within 0.3 units of the start, so they do not lie exactly on top of each
    // other.
    const engine::Vector3 world = start + engine::Random::insideUnitSphere() * 0.3f;
    engine::Camera* camera = engine::Camera::main();
    // The start is a point in the world but the gem moves in screen coordinates, so the camera has
    // to convert it; without a camera the point is used unchanged.
    gem->transform()->set_position(camera ? camera->WorldToScreenPoint(world) : world);
    const float scale = engine::Random::Range(0.7f, 1.0f);
    gem->transform()->set_localScale(engine::Vector3(scale, scale, scale));
    gem->transform()->set_localRotation(
        engine::Quaternion::Euler(0, 0, static_cast<float>(engine::Random::Range(-60, 60))));
    // Random duration and arc height give each gem its own path to the shared target.
    StartCoroutine(FlyGem(gem, engine::Random::Range(0.7f, 1.4f), gemTarget, engine::Random::Range(0.0f, 150.0f)));
}

// Moves a gem along an arc and destroys it on arrival. Gem and target are Refs because either can
// be destroyed between frames.
engine::Routine PlatformDashboard::FlyGem(engine::Ref<engine::GameObject> gem, float duration,
                                          engine::Ref<engine::Transform> target, float height) {
    if (!gem) co_return;
    const engine::Vector3 start = gem->transform()->position();
    float elapsed = 0;
    float t = 0;
    while (t < 1) {
        if (!gem) co_return;
        // Read anew each frame, so the gem follows a target that moves. Without a target the end
        // equals the start, and the gem just rises and falls on the spot.
        const engine::Vector3 end = target ? target->position() : start;
        // A straight line plus a sine for the arc: at t = 0.5 the gem is halfway along and the
        // full height up, while at 0 and 1 the added height is nothing.
        gem->transform()->set_position(start + (end - start) * t +
                                       engine::Vector3::up * (std::sin(t * std::numbers::pi_v<float>) * height));
        elapsed += engine::Time::deltaTime();
        // A duration of 0 ends the flight after one frame instead of dividing by zero.
        t = duration > 0 ? elapsed / duration : 1;
        co_yield engine::WaitForEndOfFrame{};
    }
    if (!gem) co_return;
    // The last position set in the loop still had t below 1, so the gem is put exactly on the
    // target before it goes.
    if (target) gem->transform()->set_position(target->position());
    engine::Object::Destroy(gem.get());
}

// ---- Signed-in panel -----------------------------------------------------------------------------

void SignedInPanel::Awake() {
    instance = this;
    PlatformPanel::Awake();
}

void SignedInPanel::Show(bool instant) {
    // Returns before the base class opens anything, so the screen event is raised only for a panel
    // that was allowed to open.
    if (!PlatformAuthManager::isLoggedIn || KorrinSDK::KorrinSettings::reviewMode) return;
    PlatformPanel::Show(instant);
    PlatformScreenEvents::onScreenShown.Raise("profile");
}

// ---- Avatar incentive ----------------------------------------------------------------------------

void KorrinUIDashboardAvatarController::Awake() {
    // The loop measures idle time on the SignedInPanel of this same object; if there is none, the
    // incentive never plays.
    signedInPanel = GetComponent<SignedInPanel>();
    PlatformAvatarView::onAvatarLoaded.Subscribe(this, [this](engine::Animator* animator) { OnAvatarLoaded(animator); });
}

void KorrinUIDashboardAvatarController::OnDestroy() {
    PlatformAvatarView::onAvatarLoaded.UnsubscribeAll(this);
}

void KorrinUIDashboardAvatarController::OnAvatarLoaded(engine::Animator* animator) {
    if (!animator) return;
    incentiveAnimator = animator;
    // Another avatar can load later; stopping the old loop keeps a single one running, which then
    // works on the new animator.
    if (incentiveLoop) StopCoroutine(incentiveLoop);
    // The entrance animation plays for the first avatar this controller sees, not for each one
    // that follows.
    if (!showPlayed) {
        animator->Play("Show", 0);
        showPlayed = true;
    }
    incentiveLoop = StartCoroutine(IncentiveLoop());
}

// Checks once a second for the life of the coroutine. The animation needs an animator, enough idle
// time and a closed profile panel, and it must not be playing already.
engine::Routine KorrinUIDashboardAvatarController::IncentiveLoop() {
    for (;;) {
        // Read again on each pass, as the avatar or the panel may be replaced or destroyed during
        // the wait.
        engine::Animator* animator = incentiveAnimator.get();
        SignedInPanel* shown = SignedInPanel::instance.get();
        const bool panelOpen = shown && shown->PanelObject()->activeSelf();
        if (animator && signedInPanel && signedInPanel->TimeSinceShown() >= incentiveTime &&
            !animator->GetCurrentAnimatorStateInfo(0).IsName("ShowIncentive") && !panelOpen) {
            animator->Play("ShowIncentive", 0);
            // Restarts the idle time. With incentiveTime at 10, the next play comes 10 to 11
            // seconds later, because the condition is tested only once a second.
            signedInPanel->SetShownTime(engine::Time::time());
            onPlayingIncentive.Raise();
        }
        co_yield engine::WaitForSeconds(1.0f);
    }
}

// ---- Tabs ----------------------------------------------------------------------------------------

PlatformTabController::PlatformTabController() {
    RegisterMessage("SelectQuestsTab", [this] { SelectQuestsTab(); });
    RegisterMessage("SelectEarnTab", [this] { SelectEarnTab(); });
}

void PlatformTabController::Awake() {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        // The handler captures a copy of the type, so it does not depend on the tab's place in the
        // vector.
        const PlatformTabType type = tabs[i].type;
        if (tabs[i].button) tabs[i].button->onClick.AddListener(this, [this, type] { SelectTab(type); });
        RefreshTabVisibility(i);
    }
}

void PlatformTabController::Start() {
    // A stored number that matches no tab's type leaves every tab unselected and every tab panel
    // closed.
    SelectTab(static_cast<PlatformTabType>(GetLastTab()));
}

void PlatformTabController::SelectTab(PlatformTabType type) {
    // Goes through all tabs, so choosing one also closes the others; tabs that share a type open
    // together.
    for (const KorrinTab& tab : tabs) {
        SetActive(tab.selected.get(), tab.type == type);
        SetActive(tab.panel.get(), tab.type == type);
    }
}

int PlatformTabController::GetLastTab() {
    return engine::PlayerPrefs::GetInt(kLastTabKey, 0);
}

void PlatformTabController::SetLastTab(int tab) {
    engine::PlayerPrefs::SetInt(kLastTabKey, tab);
}

void PlatformTabController::RefreshTabVisibility(std::size_t index) {
    // A tab without a remoteParam is not under remote control and keeps its authored visibility.
    // The index is tested because a retry runs later, when the vector may have changed.
    if (index >= tabs.size() || tabs[index].remoteParam.empty()) return;
    const KorrinTab& tab = tabs[index];
    SetActive(ObjectOf(tab.button), false);
    auto [found, value] = PlatformRemoteFlags::Read(tab.remoteParam);
    if (!found) {
        engine::Ref<PlatformTabController> self(this);
        // Captures the index rather than the tab reference, which would dangle if the vector were
        // rebuilt during the delay.
        DelayedInvoker::Schedule([self, index] {
            if (self) self->RefreshTabVisibility(index);
        }, kRetrySeconds, "");
        return;
    }
    // Developer mode shows the button whatever the value says, though only once the flag has been
    // found. Other players need exactly the text "true".
    SetActive(ObjectOf(tab.button), value == "true" || KorrinSDK::KorrinSettings::IsDevMode());
}

// ---- Tab button ----------------------------------------------------------------------------------

void PlatformTabButton::Awake() {
    // Every tab button hears every click through the static event and compares names: the one
    // clicked lights up and the rest go dark, with no controller in between.
    onClicked.Subscribe(this, [this](const std::string& clicked) { ApplySelected(tabName == clicked); });
}

void PlatformTabButton::OnDestroy() {
    // The static event outlives the button, so its handler must not stay behind.
    onClicked.UnsubscribeAll(this);
    if (button) button->onClick.RemoveAllListeners();
}

void PlatformTabButton::Setup(const std::string& name, bool selected) {
    for (const auto& text : compName) {
        if (text) text->set_text(name);
    }
    // Image and button are fetched before ApplySelected at the end, which sets the sprite on the
    // image.
    image = GetComponent<engine::Image>();
    button = GetComponent<engine::Button>();
    if (button) button->onClick.AddListener(this, [this] { OnClick(); });
    tabName = name;
    ApplySelected(selected);
}

void PlatformTabButton::OnClick() {
    // The button does not mark itself; its highlight comes back through its own subscription, like
    // that of the others.
    onClicked.Raise(tabName);
}

void PlatformTabButton::ApplySelected(bool selected) {
    if (image) image->set_sprite(selected ? buttonActive.get() : buttonInactive.get());
    SetActive(textSelected.get(), selected);
    SetActive(textNotSelected.get(), !selected);
}

// ---- Grid cells ----------------------------------------------------------------------------------

void GridCellScaler::OnEnable() {
    if (!refresh) return;
    auto* grid = GetComponent<engine::GridLayoutGroup>();
    // A reference size of 0 in either direction would divide by zero below, so the grid keeps its
    // authored sizes.
    if (!grid || relativeSize.x == 0 || relativeSize.y == 0) return;
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const float heightRatio = height / relativeSize.y;
    const float factor = scaleOnWidth ? relativeSize.x / width : heightRatio;
    // Equals 1 at the reference width and grows with the distance from it, whether the screen is
    // narrower or wider.
    const float widthDiff = std::fabs((relativeSize.x - width) / relativeSize.x) + 1;
    engine::Debug::Log("diffFixed: " + engine::StringFormat("{0}", widthDiff));
    engine::Debug::Log("difw: " + engine::StringFormat("{0}", width) + "  diffH " + engine::StringFormat("{0}", heightRatio));
    // Only the horizontal size changes. For a reference of 1080 x 1920 on a screen of that size,
    // both factors are 1 and a cell is 1080 * 0.5 * 0.9 = 486 wide.
    grid->set_cellSize(engine::Vector2(widthDiff * factor * width * 0.5f * 0.9f, grid->cellSize().y));
    // On the same screen the gap is 1080 * 0.5 * 0.04 = 21.6, so two cells and their gap take
    // 993.6 of the 1080.
    grid->set_spacing(engine::Vector2(widthDiff * width * 0.5f * 0.04f, grid->spacing().y));
}

// ---- Registration --------------------------------------------------------------------------------

ENGINE_REGISTER(PlatformDashboard, "PlatformDashboard", engine::MonoBehaviour) {
    type.Field("panel", &PlatformDashboard::panel)
        .Field("startHidden", &PlatformDashboard::startHidden)
        .Field("gemTarget", &PlatformDashboard::gemTarget)
        .Field("gemUI", &PlatformDashboard::gemUI)
        .Field("profileBox", &PlatformDashboard::profileBox)
        .Field("discordButton", &PlatformDashboard::discordButton)
        .Field("dashboardViewButton", &PlatformDashboard::dashboardViewButton);
}

// Has no fields of its own to register; what it needs comes with PlatformPanel.
ENGINE_REGISTER(SignedInPanel, "SignedInPanel", PlatformPanel) {}

ENGINE_REGISTER(KorrinUIDashboardAvatarController, "KorrinUIDashboardAvatarController", engine::MonoBehaviour) {
    type.Field("incentiveTime", &KorrinUIDashboardAvatarController::incentiveTime)
        .Field("avatar", &KorrinUIDashboardAvatarController::avatar);
}

// Registered without a parent type, as a plain record for the tabs list of PlatformTabController.
ENGINE_REGISTER(KorrinTab, "KorrinSDK.KorrinTab") {
    type.Field("type", &KorrinTab::type)
        .Field("selected", &KorrinTab::selected)
        .Field("button", &KorrinTab::button)
        .Field("panel", &KorrinTab::panel)
        .Field("remoteParam", &KorrinTab::remoteParam);
}

ENGINE_REGISTER(PlatformTabController, "PlatformTabController", engine::MonoBehaviour) {
    type.Field("tabs", &PlatformTabController::tabs);
}

ENGINE_REGISTER(PlatformTabButton, "PlatformTabButton", engine::MonoBehaviour) {
    // The image, button and name are missing here because Setup supplies them at run time.
    type.Field("compName", &PlatformTabButton::compName)
        .Field("buttonActive", &PlatformTabButton::buttonActive)
        .Field("buttonInactive", &PlatformTabButton::buttonInactive)
        .Field("textSelected", &PlatformTabButton::textSelected)
        .Field("textNotSelected", &PlatformTabButton::textNotSelected);
}

ENGINE_REGISTER(GridCellScaler, "GridCellScaler", engine::MonoBehaviour) {
    type.Field("relativeSize", &GridCellScaler::relativeSize)
        .Field("scaleOnWidth", &GridCellScaler::scaleOnWidth)
        .Field("refresh", &GridCellScaler::refresh);
}

namespace {
// These statics outlive the scene's objects; clearing them keeps handlers and a panel of one run
// from being used in the next.
ENGINE_RUN_RESET([] {
    KorrinUIDashboardAvatarController::onPlayingIncentive.Clear();
    PlatformTabButton::onClicked.Clear();
    SignedInPanel::instance = nullptr;
});
}  // namespace
