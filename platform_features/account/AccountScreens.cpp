/*
 * Runs the wallet login screen, the save import screen and the button that opens the web
 * dashboard. Each screen has one main button, whose action is replaced as the wallet state or the
 * import's progress changes, while setup objects are switched on and off to show the current step.
 * Both screens subscribe to onWalletLinked in Awake and unsubscribe in OnDestroy. Coroutines that
 * use their object after a wait hold an engine::Ref to it and test that first, because the object
 * may be destroyed meanwhile.
 */
#include "platform_features/account/AccountScreens.h"

#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/platform/Application.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "framework/applinks/HttpUtility.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/data/RecordMapping.h"
#include "platform_client/login/WalletLogin.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/save/PlatformSaveSync.h"
#include "platform_client/settings/DeploymentSetting.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/util/ExternalAddress.h"
#include "platform_features/trainer/TrainerStats.h"
#include "world/islands/IslandSceneManager.h"

using KorrinSDK::PlatformAuthManager;
using KorrinSDK::WalletLogin;

namespace {

bool Offline() {
    return engine::Application::internetReachability() == engine::NetworkReachability::NotReachable;
}

// Clearing the old listeners first is what lets a button change its meaning: otherwise one press
// after a login would run both Login and Logout. A button that is not set is skipped.
template <class Screen>
void Rebind(const engine::Ref<engine::Button>& button, Screen* screen, std::function<void()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(screen, std::move(action));
}

// The setting is built on the first call and the same object serves every later one.
KorrinSDK::DeploymentSetting& DashboardUrlSetting() {
    static KorrinSDK::DeploymentSetting setting(DashboardLink::kDashboardUrlVariable);
    return setting;
}

// The reply record that RequestLoginCode asks DoPost to fill.
struct LoginCode {
    std::string code;
};
KORRIN_RECORD(LoginCode, code)

}  // namespace

// ---- PlatformLoginScreen ------------------------------------------------------------------------

void PlatformLoginScreen::Awake() {
    instance = this;
    // Login is the action until Refresh has learned whether a wallet exists.
    Rebind(loginButton, this, [this] { Login(); });
    SetActive(noWifiSetup, false);
    linked_ = WalletLogin::onWalletLinked.Subscribe(this, [this] { WalletLinked(); });
    UIPanel::Awake();
}

void PlatformLoginScreen::OnDestroy() {
    WalletLogin::onWalletLinked.Unsubscribe(linked_);
}

void PlatformLoginScreen::Show() {
    // The task is not awaited, so the panel appears without waiting for the wallet lookup.
    Refresh();
    UIPanel::Show();
}

// Shows the ready state first, then corrects it once the wallet lookup returns. The button keeps
// its earlier action during the wait.
engine::Task<void> PlatformLoginScreen::Refresh() {
    engine::Ref<PlatformLoginScreen> self(this);
    SetActive(loadingSetup, false);
    SetActive(successSetup, false);
    SetActive(readySetup, true);
    co_await PlatformAuthManager::RefreshWallet();
    if (!self) co_return;
    const bool hasWallet = PlatformAuthManager::HasWallet();
    if (hasWallet) {
        SetActive(readySetup, false);
        SetActive(successSetup, true);
    }
    // Reachability is read after the wait, so the notice reflects the connection at that moment.
    SetActive(noWifiSetup, Offline());
    if (hasWallet)
        Rebind(loginButton, this, [this] { Logout(); });
    else
        Rebind(loginButton, this, [this] { Login(); });
}

// Shared ending of Login and WalletLinked: shows success, then hides the screen after
// kCloseDelaySeconds.
void PlatformLoginScreen::ShowLinkedAndClose() {
    SetActive(loadingSetup, false);
    SetActive(successSetup, true);
    engine::Ref<PlatformLoginScreen> self(this);
    // The callback holds the Ref instead of a bare this, because the screen may be destroyed
    // before the delay ends.
    DelayedInvoker::Schedule(
        [self] {
            if (self) self->HideInstant();
        },
        kCloseDelaySeconds);
}

engine::Task<void> PlatformLoginScreen::Login() {
    engine::Ref<PlatformLoginScreen> self(this);
    SetActive(readySetup, false);
    SetActive(loadingSetup, true);
    const bool linked = co_await WalletLogin::LoginViaDeeplink(false);
    if (!self) co_return;
    // Without a link, Refresh takes the screen out of its loading state and sets the button again.
    if (!linked) {
        Refresh();
        co_return;
    }
    engine::Debug::Log("login success: True");
    // The rank is sent before the success state appears, so the loading state lasts until this
    // call ends. Its result is not used, and the screen closes either way.
    co_await KorrinSDK::PlatformSaveSync::setRank(TrainerStats::GetTotalAnimalsTamed());
    if (!self) co_return;
    ShowLinkedAndClose();
}

engine::Task<void> PlatformLoginScreen::Logout() {
    engine::Ref<PlatformLoginScreen> self(this);
    SetActive(readySetup, false);
    SetActive(loadingSetup, true);
    co_await WalletLogin::LogoutWalletPKCE();
    if (!self) co_return;
    // Refresh looks the wallet up again, so the state shown follows from that lookup and not from
    // an assumption that the logout worked.
    Refresh();
}

// Runs from the onWalletLinked event, independently of Login's own return. The wallet data is
// refreshed before success is shown.
engine::Task<void> PlatformLoginScreen::WalletLinked() {
    engine::Ref<PlatformLoginScreen> self(this);
    co_await PlatformAuthManager::RefreshWallet();
    if (!self) co_return;
    ShowLinkedAndClose();
}

// ---- DataImportScreen ---------------------------------------------------------------------------

void DataImportScreen::Awake() {
    SetActive(readySetup, true);
    SetActive(loadingSetup, false);
    SetActive(successSetup, false);
    SetActive(noWifiSetup, false);
    SetActive(errorScreen, false);
    instance = this;
    // ConnectWallet does not read the login's result. This event runs Refresh instead, which ends
    // the loading state and turns the button into the import action.
    linked_ = WalletLogin::onWalletLinked.Subscribe(this, [this] { Refresh(); });
    UIPanel::Awake();
}

void DataImportScreen::OnDestroy() {
    WalletLogin::onWalletLinked.Unsubscribe(linked_);
}

void DataImportScreen::Show() {
    Refresh();
    UIPanel::Show();
}

// Puts every setup object back to its starting state, which also clears what an earlier import
// left behind, including the error and the hidden button.
void DataImportScreen::Refresh() {
    SetActive(readySetup, true);
    SetActive(successSetup, false);
    if (importButton) importButton->gameObject()->SetActive(true);
    SetActive(errorScreen, false);
    SetActive(noWifiSetup, Offline());
    SetActive(loadingSetup, false);
    // The address is read without waiting, unlike in PlatformLoginScreen::Refresh. Label and
    // action both follow from this one flag, so they agree.
    const bool hasWallet = !WalletLogin::GetWalletAddress().empty();
    if (buttonText) buttonText->set_text(hasWallet ? "IMPORT DATA" : "ADD WALLET");
    if (hasWallet)
        Rebind(importButton, this, [this] { DoImport(); });
    else
        Rebind(importButton, this, [this] { ConnectWallet(); });
}

void DataImportScreen::ConnectWallet() {
    SetActive(readySetup, false);
    // With the button hidden, a second press cannot start another login while this one runs.
    if (importButton) importButton->gameObject()->SetActive(false);
    SetActive(loadingSetup, true);
    WalletLogin::LoginViaDeeplink(false);
}

// Hides the button during the import, so that only one runs at a time from this screen. After
// success the same button returns with a new label and action, for loading the game.
engine::Task<void> DataImportScreen::DoImport() {
    engine::Ref<DataImportScreen> self(this);
    SetActive(readySetup, false);
    if (importButton) importButton->gameObject()->SetActive(false);
    SetActive(loadingSetup, true);
    const bool imported = co_await KorrinSDK::PlatformSaveSync::ImportSaveData();
    if (!self) co_return;
    if (!imported) {
        SetActive(errorScreen, true);
        co_return;
    }
    SetActive(readySetup, false);
    SetActive(loadingSetup, false);
    SetActive(successSetup, true);
    if (importButton) importButton->gameObject()->SetActive(true);
    if (buttonText) buttonText->set_text("LOAD GAME!");
    // The scene manager is looked up when the button is pressed, not when the import ends, so the
    // lambda needs nothing captured.
    Rebind(importButton, this, [] {
        if (IslandSceneManager* islands = IslandSceneManager::instance())
            islands->LoadIsland(IslandScene::BASE_HUB);
        else
            engine::Debug::LogError("DataImportScreen: no island scene manager to load the hub island");
    });
}

// ---- DashboardLink ------------------------------------------------------------------------------

void DashboardLink::Start() {
    // The button must sit on the same object as this component; without it, the error is logged
    // and nothing is bound.
    auto* button = gameObject()->GetComponent<engine::Button>();
    if (!button) {
        engine::Debug::LogError("DashboardLink: no button on its object", this);
        return;
    }
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(this, [this] { OpenDashboard(); });
}

// The deployment's value wins over the dashboardUrl field, which serves only when that value is
// empty.
std::string DashboardLink::BaseAddress() const {
    const std::string& deployed = DashboardUrlSetting().Get();
    return deployed.empty() ? dashboardUrl : deployed;
}

std::string DashboardLink::DashboardAddress(const std::string& base, const std::string& code,
                                            const std::string& gameId) {
    // Both values are encoded because a character such as '&' or '+' inside them would otherwise
    // change how the query is read. The base is joined as it stands, so it should not end in '/'.
    return base + "/webview-login?code=" + Velloran::HttpUtility::UrlEncode(code) +
           "&gameId=" + Velloran::HttpUtility::UrlEncode(gameId);
}

engine::Task<std::optional<std::string>> DashboardLink::RequestLoginCode() {
    auto result = co_await KorrinSDK::PlatformApiClient::DoPost<LoginCode>(kCodeRoute, engine::Json::object());
    // A failed request, a missing record and an empty code all come back as none, so the caller
    // has one case to handle.
    if (!result.success || !result.record || result.record->code.empty()) co_return std::nullopt;
    co_return result.record->code;
}

engine::Task<void> DashboardLink::OpenDashboard() {
    engine::Ref<DashboardLink> self(this);
    // The address is checked before the request, so no code is asked for when there is no page to
    // use it on.
    const std::string base = BaseAddress();
    if (base.empty()) {
        engine::Debug::LogError("DashboardLink: no dashboard address is set", this);
        co_return;
    }
    // A new code is requested at each press; none is kept between presses.
    const std::optional<std::string> code = co_await RequestLoginCode();
    if (!self) co_return;
    if (!code) {
        engine::Debug::LogWarning("DashboardLink: the platform gave no sign-in code; the dashboard was not opened", this);
        co_return;
    }
    // Open applies the https or store link rule and, on refusal, logs the address without its
    // query, which keeps the code out of the log.
    KorrinSDK::ExternalAddress::Open(DashboardAddress(base, *code, KorrinSDK::KorrinSettings::GetGameId()));
}

// The quoted names are independent of the C++ members: renaming a member alone leaves its
// registered name unchanged. The fields of the UIPanel base are registered first.
ENGINE_REGISTER(PlatformLoginScreen, "PlatformLoginScreen", UIPanel) {
    RegisterUIPanelFields<PlatformLoginScreen>(type);
    type.Field("loginButton", &PlatformLoginScreen::loginButton)
        .Field("buttonText", &PlatformLoginScreen::buttonText)
        .Field("readySetup", &PlatformLoginScreen::readySetup)
        .Field("loadingSetup", &PlatformLoginScreen::loadingSetup)
        .Field("successSetup", &PlatformLoginScreen::successSetup)
        .Field("noWifiSetup", &PlatformLoginScreen::noWifiSetup);
}
// A setup object added to this screen needs an entry here as well as a line in Refresh, which
// resets them all.
ENGINE_REGISTER(DataImportScreen, "DataImportScreen", UIPanel) {
    RegisterUIPanelFields<DataImportScreen>(type);
    type.Field("importButton", &DataImportScreen::importButton)
        .Field("buttonText", &DataImportScreen::buttonText)
        .Field("readySetup", &DataImportScreen::readySetup)
        .Field("loadingSetup", &DataImportScreen::loadingSetup)
        .Field("successSetup", &DataImportScreen::successSetup)
        .Field("noWifiSetup", &DataImportScreen::noWifiSetup)
        .Field("errorScreen", &DataImportScreen::errorScreen);
}
// Registers the fallback address that BaseAddress returns when the deployment gives none.
ENGINE_REGISTER(DashboardLink, "DashboardLink", engine::MonoBehaviour) {
    type.Field("dashboardUrl", &DashboardLink::dashboardUrl);
}
